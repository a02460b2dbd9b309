/*
 * Checks two descriptions of a tree, one as JSON and one as indented text, each showing the binary
 * tag a node would be saved with.
 */
#include "storage/JSONDescribe.h"

#include <gtest/gtest.h>

#include "storage/JSONBinary.h"

TEST(JSONDescribe, ShowsEveryNodeWithItsTagInRecordOrder) {
    JSONNode tree;
    tree["zeta"] = 12;
    tree["alpha"] = "x\xff";  // not UTF-8: shown with a replacement character
    tree["heroList"][0]["0"] = 1.5f;
    tree["heroList"][1] = true;

    // The ordered type matters: plain nlohmann::json sorts names and would put "alpha" before
    // "zeta".
    const auto expected = nlohmann::ordered_json::parse(R"({
        "tag": 2,
        "members": {
            "zeta": {"tag": 4, "value": "12"},
            "alpha": {"tag": 3, "value": "x\ufffd"},
            "heroList": {"tag": 1, "elements": [
                {"tag": 2, "members": {"0": {"tag": 7, "value": "1.5"}}},
                {"tag": 6, "value": "true"}
            ]}
        }
    })");
    const auto described = describeTree(tree);
    EXPECT_EQ(described, expected) << described.dump(2);
    // By default dump() throws on invalid UTF-8, so the bad byte must have been replaced earlier,
    // in describeTree.
    EXPECT_NO_THROW(described.dump());

    // Each level indents by two spaces, and a count of one takes the singular "member".
    EXPECT_EQ(describeTreeText(tree),
              "object (tag 2), 3 members\n"
              "  \"zeta\": \"12\" (tag 4)\n"
              "  \"alpha\": \"x\xef\xbf\xbd\" (tag 3)\n"
              "  \"heroList\": array (tag 1), 2 elements\n"
              "    [0]: object (tag 2), 1 member\n"
              "      \"0\": \"1.5\" (tag 7)\n"
              "    [1]: \"true\" (tag 6)\n");
}
