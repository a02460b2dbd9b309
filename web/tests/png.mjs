// Just enough PNG reading for the checks: 8-bit RGB or RGBA, not interlaced
// (what Chromium and the game's screenshots write).
import { inflateSync } from 'node:zlib';

export function decodePng(buf) {
  let at = 8, width = 0, height = 0, type = 0, depth = 0;
  const idat = [];
  while (at < buf.length) {
    const len = buf.readUInt32BE(at), kind = buf.toString('ascii', at + 4, at + 8), body = buf.subarray(at + 8, at + 8 + len);
    if (kind === 'IHDR') { width = body.readUInt32BE(0); height = body.readUInt32BE(4); depth = body[8]; type = body[9]; }
    else if (kind === 'IDAT') idat.push(body);
    at += 12 + len;
  }
  if (depth !== 8 || (type !== 2 && type !== 6)) throw new Error(`unsupported PNG (depth ${depth}, type ${type})`);
  const bpp = type === 6 ? 4 : 3, stride = width * bpp;
  const raw = inflateSync(Buffer.concat(idat));
  const out = new Uint8Array(width * height * 4);
  let prev = new Uint8Array(stride);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const cur = new Uint8Array(stride);
    for (let x = 0; x < stride; x++) {
      const a = x >= bpp ? cur[x - bpp] : 0, b = prev[x], c = x >= bpp ? prev[x - bpp] : 0;
      let p = line[x];
      if (f === 1) p += a; else if (f === 2) p += b; else if (f === 3) p += (a + b) >> 1;
      else if (f === 4) { const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c); p += pa <= pb && pa <= pc ? a : pb <= pc ? b : c; }
      cur[x] = p & 255;
    }
    for (let x = 0; x < width; x++) {
      out.set([cur[x * bpp], cur[x * bpp + 1], cur[x * bpp + 2], bpp === 4 ? cur[x * bpp + 3] : 255], (y * width + x) * 4);
    }
    prev = cur;
  }
  return { width, height, data: out };
}

// Share of pixels whose colour differs by more than `tolerance` in any channel.
// Within `region` ({x, y, width, height} from the top left) when given.
export function differingShare(a, b, region = null, tolerance = 24) {
  if (a.width !== b.width || a.height !== b.height) return 1;
  const r = region || { x: 0, y: 0, width: a.width, height: a.height };
  let differ = 0;
  for (let y = r.y; y < r.y + r.height; y++) for (let x = r.x; x < r.x + r.width; x++) {
    const i = (y * a.width + x) * 4;
    if (Math.abs(a.data[i] - b.data[i]) > tolerance || Math.abs(a.data[i + 1] - b.data[i + 1]) > tolerance ||
        Math.abs(a.data[i + 2] - b.data[i + 2]) > tolerance) differ++;
  }
  return differ / (r.width * r.height);
}

// The box of what appeared between two screenshots: the rows of `band`
// ({x, y, width, height}) where at least `fill` of the pixels changed, then
// the columns between `left` and `right` where as much of those rows did (a
// panel that opened, not a soldier walking by); null when nothing did.
export function appearedBox(a, b, band, left, right, fill = 0.6, tolerance = 24) {
  const differs = (x, y) => {
    const i = (y * a.width + x) * 4;
    return Math.abs(a.data[i] - b.data[i]) > tolerance || Math.abs(a.data[i + 1] - b.data[i + 1]) > tolerance ||
      Math.abs(a.data[i + 2] - b.data[i + 2]) > tolerance;
  };
  const share = (x0, x1, y0, y1) => {
    let n = 0;
    for (let y = y0; y < y1; y++) for (let x = x0; x < x1; x++) if (differs(x, y)) n++;
    return n / Math.max(1, (x1 - x0) * (y1 - y0));
  };
  const rows = [];
  for (let y = band.y; y < band.y + band.height; y++) if (share(band.x, band.x + band.width, y, y + 1) >= fill) rows.push(y);
  if (!rows.length) return null;
  const top = rows[0], low = rows[rows.length - 1] + 1;
  const cols = [];
  for (let x = left; x < right; x++) if (share(x, x + 1, top, low) >= fill) cols.push(x);
  if (!cols.length) return null;
  return { x: cols[0], y: top, width: cols[cols.length - 1] + 1 - cols[0], height: low - top };
}
