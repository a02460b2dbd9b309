"""The two worlds' palettes. Spring is fresh green with a warm sandy path;
autumn is orange-brown ground with a dark earth path under fallen leaves.
Trees keep one shape in both worlds and change their leaves."""

SPRING, AUTUMN = 0, 1
WORLDS = (SPRING, AUTUMN)

GROUND = {
    SPRING: {
        "field": "#7fcb55",      # the grid's meadow (the ground's first part: the world's look)
        "rim": "#6ab848",        # the ring beyond the grid, where cleared trees wait
        "cliff": "#9c6a3c",
        "cliffDark": "#7a5030",
        "underside": "#6a4426",
        "tufts": ["#5fae45", "#8fd866", "#6cc24a"],
        "blooms": ["#ff9ebd", "#ffffff", "#ffe066", "#c8a2ff"],
        "rock": "#a3a9ae",
        "rockDark": "#858b91",
        "sky": "#9bd6f5",
    },
    AUTUMN: {
        "field": "#c4925a",
        "rim": "#b07f4c",
        "cliff": "#8a5a33",
        "cliffDark": "#6a4226",
        "underside": "#553520",
        "tufts": ["#b8963e", "#d8a94e", "#a7773a"],
        "blooms": ["#e8742a", "#d4452b", "#f2b33a", "#a8402a"],
        "rock": "#9c948a",
        "rockDark": "#7d766d",
        "sky": "#f4d7b0",
    },
}

ROAD = {
    SPRING: {
        "edge": "#b98f58",
        "path": "#e3c28b",
        "stones": ["#f1ddb0", "#d2b384", "#eacf9a", "#c9a978"],
        "tufts": ["#5fae45", "#8fd866", "#4f9e3a"],
        "blooms": ["#ff9ebd", "#ffffff", "#ffe066"],
        "leaves": [],
    },
    AUTUMN: {
        "edge": "#4f3320",
        "path": "#744c2e",
        "stones": ["#8f7b66", "#a08a72", "#6b5a4a"],
        "tufts": ["#b8963e", "#a7773a"],
        "blooms": [],
        "leaves": ["#e8742a", "#d4452b", "#f2b33a", "#c2562a", "#f59a38"],
    },
}

# Leaves by season and kind of tree: what a crown is made of. "broad" is the
# oak's kind (blossoming in spring, red-orange in autumn), "fresh" the birch's
# and willow's (light green, then gold), "needles" the conifers'.
_FALLEN = ["#e8742a", "#d4452b", "#f2b33a", "#c2562a"]
LEAVES = {
    SPRING: {
        "broad": {"deep": "#3f9a39", "mid": "#52b043", "light": "#6fcd55", "sheen": "#8fe06a",
                  "accent": ["#ffb3c8", "#ffd6e2", "#ffffff"], "fruit": "#ffe27a", "fallen": []},
        "fresh": {"deep": "#5aad3e", "mid": "#77c84a", "light": "#98db5c", "sheen": "#b6e97a",
                  "accent": ["#f2ec8a", "#ffffff"], "fruit": "#e8e07a", "fallen": []},
        "needles": {"deep": "#2f7d3a", "mid": "#3d9444", "light": "#52aa50", "sheen": "#74c266",
                    "accent": ["#b8ec8a"], "fruit": "#ffb3c8", "fallen": []},
    },
    AUTUMN: {
        "broad": {"deep": "#b8402a", "mid": "#cf5a2d", "light": "#e27532", "sheen": "#ea8c3a",
                  "accent": ["#e27532", "#c2452a"], "fruit": "#8a2a1e", "fallen": _FALLEN},
        "fresh": {"deep": "#cf8a22", "mid": "#e0a02c", "light": "#ebb53a", "sheen": "#f2c64a",
                  "accent": ["#e0a02c", "#d0861e"], "fruit": "#a8643a", "fallen": _FALLEN},
        "needles": {"deep": "#b5702a", "mid": "#c98a2a", "light": "#dba33a", "sheen": "#ebc052",
                    "accent": ["#f2b33a"], "fruit": "#b02a22", "fallen": _FALLEN},
    },
}

BARK = "#8a5a33"
BARK_DARK = "#6a4225"
BARK_LIGHT = "#a5703f"
