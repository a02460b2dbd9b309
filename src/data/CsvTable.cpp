/*
 * Supplies the non-template steps that readRows() runs on a table text. dataLines() and
 * splitFields() cut the text into views without copying, then the readField() overload matching
 * the member's type parses each field, and a failure goes to reportFailure(). The views point into
 * the caller's text, which must outlive them.
 */
#include "data/CsvTable.h"

#include "platform/Log.h"
#include "platform/Parse.h"
#include "platform/Resources.h"

namespace csv {

namespace {

// Gives at least one part, even for an empty text, which is why dataLines() may call back()
// unchecked. Neighbouring separators yield empty parts: "a,,b" gives "a", "" and "b".
std::vector<std::string_view> splitAt(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// A row shorter than its table: the missing field fails like a bad one.
constexpr const char* kMissingField = "Index was outside the bounds of the array.";

} // namespace

std::vector<DataLine> dataLines(std::string_view text) {
    const std::vector<std::string_view> lines = splitAt(text, '\n');
    size_t end = lines.size();
    if (qm::trimSpace(lines.back()).empty()) --end;
    std::vector<DataLine> rows;
    // Starts past the two header lines, so a text with fewer than three lines gives no rows. Only
    // one blank last line was dropped; a blank line further up still becomes a row, whose fields
    // then fail or stay empty.
    for (size_t i = 2; i < end; ++i) rows.push_back({static_cast<int>(i), lines[i]});
    return rows;
}

std::vector<std::string_view> splitFields(std::string_view line) { return splitAt(line, ','); }

std::vector<std::string_view> headerNames(std::string_view text) {
    // Without a line feed, find() returns npos and substr() takes the whole text.
    return splitFields(text.substr(0, text.find('\n')));
}

std::string resourceText(const std::string& resourcePath) {
    std::optional<std::string> text = qm::Resources::loadText(resourcePath);
    if (!text) {
        qm::Log::error("Cannot load table " + resourcePath);
        return {};
    }
    return std::move(*text);
}

namespace detail {

// Writes out only after a successful parse, so a failed field leaves the row's default in place.
template <class T>
bool readNumber(const std::string_view* field, std::optional<T> (*parse)(std::string_view, qm::ParseError*), T& out,
                std::string& description) {
    if (!field) {
        description = kMissingField;
        return false;
    }
    qm::ParseError error;
    std::optional<T> value = parse(*field, &error);
    if (!value) {
        description = std::move(error.description);
        return false;
    }
    out = *value;
    return true;
}

bool readField(const std::string_view* field, float, int& out, std::string& description) {
    return readNumber(field, &qm::parseInt32, out, description);
}

bool readField(const std::string_view* field, float divisor, float& out, std::string& description) {
    float value = 0;
    if (!readNumber(field, &qm::parseFloat, value, description)) return false;
    // Scaling follows the parse: "15" with a divisor of 10 is stored as 1.5.
    out = value / divisor;
    return true;
}

bool readField(const std::string_view* field, float, std::string& out, std::string& description) {
    if (!field) {
        description = kMissingField;
        return false;
    }
    // Copies the characters, so the row does not depend on the table text. An empty field is a
    // valid text; only a missing one fails.
    out.assign(*field);
    return true;
}

void reportFailure(const DataLine& line, const char* column, bool logLineIndex, std::string description,
                   std::vector<FieldFailure>* failures) {
    if (logLineIndex)
        qm::Log::warning(description + " i= " + std::to_string(line.index));
    else
        qm::Log::warning(description);
    // The description is moved only here, after both log branches have used it.
    if (failures) failures->push_back({line.index, column, std::move(description)});
}

} // namespace detail

} // namespace csv
