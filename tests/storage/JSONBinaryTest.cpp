/*
 * Pins down the binary form of a JSONNode tree and its Base64 text, byte for byte, so that records
 * already stored stay readable. Each node starts with a tag: 1 array, 2 object, 3 text, 4 integer,
 * 5 double, 6 boolean, 7 float. Arrays and objects follow it with a four-byte count, lowest byte
 * first, and texts with a variable-length size. Saving is checked against bytes written by hand,
 * and loading must give the same texts and order back. Damaged input must yield an error message
 * in place of a node.
 */
#include "storage/JSONBinary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

namespace {

// The caller puts the tag and the length in the head; the text follows as raw bytes without a
// closing zero. The length counts bytes, not characters, so the two characters of "日本" need a 6.
Bytes withText(Bytes head, const std::string& text) {
    head.insert(head.end(), text.begin(), text.end());
    return head;
}

// A record shaped like the player's profile: every kind of node and tag.
JSONNode sampleRecord() {
    JSONNode tree;
    tree["coin"] = 120;
    tree["speed"] = 1.5f;
    tree["name"] = "Tiếng";
    tree["sound"] = true;
    // Too large for an int and not exact as a float, so this text is saved as a double, the one
    // node here with tag 5.
    tree["big"] = "12345678901";
    // Writing through missing steps builds them: the index makes heroList an array, and the name
    // makes its first element an object.
    tree["heroList"][0]["0"] = 40011;
    tree["heroList"][0]["1"] = "";
    tree["heroList"][1] = JSONNode::Array();
    tree["empty"] = JSONNode::Object();
    return tree;
}

} // namespace

TEST(JSONBinary, EachLeafIsWrittenWithTheNarrowestTagThatKeepsItsText) {
    struct Case {
        const char* text;
        Bytes bytes;
    };
    // A number's tag is used only if the number formats back to the very same text. "12345678901"
    // does not survive as a float but does as a double; "1.50" would come back as "1.5" and so
    // stays text. "-0" is no integer, since that would drop the sign, but a float keeps it in its
    // top bit.
    const Case cases[] = {
        {"12", {4, 12, 0, 0, 0}},
        {"-5", {4, 0xFB, 0xFF, 0xFF, 0xFF}},
        {"0", {4, 0, 0, 0, 0}},
        {"2147483647", {4, 0xFF, 0xFF, 0xFF, 0x7F}},
        {"-2147483648", {4, 0, 0, 0, 0x80}},
        {"007", withText({3, 3}, "007")},  // its integer view formats as "7"
        {"+5", withText({3, 2}, "+5")},
        {" 12", withText({3, 3}, " 12")},
        {"1.5", {7, 0x00, 0x00, 0xC0, 0x3F}},
        {"0.1", {7, 0xCD, 0xCC, 0xCC, 0x3D}},
        {"-0", {7, 0x00, 0x00, 0x00, 0x80}},
        {"12345678901", {5, 0x00, 0x00, 0xA8, 0xE1, 0xE0, 0xFE, 0x06, 0x42}},
        {"1e+300", {5, 0x9C, 0x75, 0x00, 0x88, 0x3C, 0xE4, 0x37, 0x7E}},
        {"true", {6, 1}},
        {"false", {6, 0}},
        {"True", withText({3, 4}, "True")},  // its boolean view formats as "true"
        {"", {3, 0}},
        {"abc", withText({3, 3}, "abc")},
        {"1.50", withText({3, 4}, "1.50")},
        {"日本", withText({3, 6}, "日本")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SaveToBinary(JSONNode(c.text)), c.bytes) << '"' << c.text << '"';
        auto back = LoadFromBinary(c.bytes);
        ASSERT_TRUE(back) << c.text << ": " << back.error;
        EXPECT_EQ(back.node->Value(), c.text);
    }
}

TEST(JSONBinary, TextLengthIsASevenBitVarint) {
    const std::string text300(300, 'x');  // 300 = 0b10'0101100
    // The low seven bits come first, with the top bit set while more follow: 300 = 2 * 128 + 44,
    // so 44 + 128 = 0xAC and then 0x02. The lengths 127 and 128 below are the last to fit one byte
    // and the first to need two.
    EXPECT_EQ(SaveToBinary(JSONNode(text300)), withText({3, 0xAC, 0x02}, text300));
    const std::string text127(127, 'y');
    EXPECT_EQ(SaveToBinary(JSONNode(text127)), withText({3, 0x7F}, text127));
    const std::string text128(128, 'z');
    EXPECT_EQ(SaveToBinary(JSONNode(text128)), withText({3, 0x80, 0x01}, text128));
    // A non-minimal length is still read.
    auto padded = LoadFromBinary(Bytes{3, 0x82, 0x80, 0x00, 'h', 'i'});
    // 0x82 gives 2 and asks for more, 0x80 adds nothing and asks for more, and 0x00 ends it: a
    // length of 2 spelled in three bytes.
    ASSERT_TRUE(padded) << padded.error;
    EXPECT_EQ(padded.node->Value(), "hi");
}

TEST(JSONBinary, ObjectsKeepTheOrderMembersWereFirstSet) {
    JSONNode tree;
    tree["a"] = 1;
    tree["b"] = "x";
    tree["c"] = true;
    tree["a"] = 2;  // keeps its place
    // A member's name is written as length and bytes without a tag, since it is always text; its
    // value has a tag.
    const Bytes expected = {
        2, 3, 0, 0, 0,              // object, 3 members
        1, 'a', 4, 2, 0, 0, 0,      // "a": 2
        1, 'b', 3, 1, 'x',          // "b": "x"
        1, 'c', 6, 1,               // "c": true
    };
    EXPECT_EQ(SaveToBinary(tree), expected);
}

TEST(JSONBinary, ArraysAndNesting) {
    JSONNode tree;
    tree["l"][0] = 7;
    tree["l"][1]["k"] = "";
    tree["l"][2] = JSONNode::Array();
    const Bytes expected = {
        2, 1, 0, 0, 0, 1, 'l',
        1, 3, 0, 0, 0,        // array of 3
        4, 7, 0, 0, 0,        // 7
        2, 1, 0, 0, 0, 1, 'k', 3, 0,  // {"k": ""}
        1, 0, 0, 0, 0,        // []
    };
    EXPECT_EQ(SaveToBinary(tree), expected);
    auto back = LoadFromBinary(expected);
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(*back.node, tree);
}

TEST(JSONBinary, RecordsSurviveTheBase64RoundTrip) {
    const JSONNode tree = sampleRecord();
    const std::string text = SaveToBase64(tree);
    // The text must be a single line, without the breaks some Base64 writers insert.
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
    auto back = LoadFromBase64(text);
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(*back.node, tree);
    EXPECT_EQ(back.node->Keys(), tree.Keys());
    // Saving the loaded tree again must give equal bytes, so loading and storing a record
    // repeatedly does not make it drift.
    EXPECT_EQ(SaveToBinary(*back.node), SaveToBinary(tree));

    // A record a player already has (an object {"coin": 120}).
    auto stored = LoadFromBase64("AgEAAAAEY29pbgR4AAAA");
    ASSERT_TRUE(stored) << stored.error;
    EXPECT_EQ((*stored.node)["coin"].AsInt(), 120);
    EXPECT_EQ(SaveToBase64(*stored.node), "AgEAAAAEY29pbgR4AAAA");
}

TEST(JSONBinary, ReadingTagsGivesTheirTexts) {
    struct Case {
        Bytes bytes;
        const char* text;
        bool asBool;
    };
    // The tag is not kept after loading, only the text. The double 0.1 loads as "0.1", just as the
    // float does, and by the saving rules above would next be written with the shorter float tag.
    const Case cases[] = {
        {{6, 0}, "false", false},
        {{6, 1}, "true", true},
        {{6, 0x7F}, "true", true},  // any non-zero byte
        {{4, 0, 0, 0, 0}, "0", true},  // "0" is text, so its boolean view is true
        {{7, 0xCD, 0xCC, 0xCC, 0x3D}, "0.1", true},
        {{5, 0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F}, "0.1", true},
        {{7, 0x00, 0x00, 0x80, 0x7F}, "inf", true},
    };
    for (const Case& c : cases) {
        auto back = LoadFromBinary(c.bytes);
        ASSERT_TRUE(back) << back.error;
        EXPECT_EQ(back.node->Value(), c.text);
        EXPECT_EQ(back.node->AsBool(), c.asBool) << c.text;
    }
}

TEST(JSONBinary, CountsOfZeroOrLessReadNoChildren) {
    // Counts are signed: the second is -1 and the third is the lowest int. They load as an empty
    // array or object, not as an error and not as a leaf.
    for (Bytes bytes : {Bytes{1, 0, 0, 0, 0}, Bytes{1, 0xFF, 0xFF, 0xFF, 0xFF}, Bytes{2, 0, 0, 0, 0x80}}) {
        auto back = LoadFromBinary(bytes);
        ASSERT_TRUE(back) << back.error;
        EXPECT_EQ(back.node->Count(), 0);
        EXPECT_FALSE(back.node->IsLeaf());
    }
}

TEST(JSONBinary, BytesAfterTheFirstTreeAreIgnored) {
    // The first five bytes are a complete integer. Reading on would meet 99, which is no known
    // tag, and fail.
    auto back = LoadFromBinary(Bytes{4, 1, 0, 0, 0, 99, 99, 1, 2, 3});
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(back.node->Value(), "1");
}

TEST(JSONBinary, RepeatedKeysReplaceTheFirstMemberInPlace) {
    const Bytes bytes = {2, 3, 0, 0, 0, 1, 'a', 4, 1, 0, 0, 0, 1, 'b', 4, 2, 0, 0, 0, 1, 'a', 4, 3, 0, 0, 0};
    auto back = LoadFromBinary(bytes);
    ASSERT_TRUE(back) << back.error;
    // The object announces three members but ends with two: "a" keeps its first place and takes
    // the last value, 3.
    EXPECT_EQ(back.node->Keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ((*back.node)["a"].AsInt(), 3);
}

TEST(JSONBinary, UnknownTagsFailWithTheirNumber) {
    const std::pair<Bytes, const char*> cases[] = {
        {{0}, "Error deserializing JSON. Unknown tag: 0"},
        {{8, 1, 2, 3}, "Error deserializing JSON. Unknown tag: 8"},
        {{255}, "Error deserializing JSON. Unknown tag: 255"},
        {{1, 1, 0, 0, 0, 9, 0}, "Error deserializing JSON. Unknown tag: 9"},  // inside an array
    };
    for (const auto& [bytes, message] : cases) {
        auto back = LoadFromBinary(bytes);
        EXPECT_FALSE(back);
        EXPECT_EQ(back.error, message);
    }
}

TEST(JSONBinary, EveryTruncationOfARecordFails) {
    const Bytes full = SaveToBinary(sampleRecord());
    // Counts and lengths come before what they describe, so a shortened record is always missing
    // something it announced. Even cutting one byte must fail and not give a partial tree.
    for (std::size_t n = 0; n < full.size(); ++n) {
        auto back = LoadFromBinary(std::span<const std::uint8_t>(full.data(), n));
        EXPECT_FALSE(back) << "prefix of " << n << " bytes";
        // Finding the prefix at position 0 is a starts-with test; the rest of the message depends
        // on where the data was cut.
        EXPECT_EQ(back.error.rfind("Error deserializing JSON. ", 0), 0u) << back.error;
    }
    EXPECT_TRUE(LoadFromBinary(full));
    auto empty = LoadFromBinary({});
    EXPECT_EQ(empty.error, "Error deserializing JSON. Unexpected end of data reading a tag at byte 0");
}

TEST(JSONBinary, CountsTheInputCannotHoldFailBeforeAllocating) {
    // A count is weighed against the bytes left before anything is read. The shortest member takes
    // three bytes: an empty name's length, a tag and one byte of value. Two members thus need 6
    // bytes and only 4 remain. For texts, a final 0x07 makes 2^31 - 1, a legal length with no data
    // behind it, while 0x0F goes beyond that. A sixth length byte is refused as well.
    const std::pair<Bytes, const char*> cases[] = {
        {{1, 0xFF, 0xFF, 0xFF, 0x7F, 6, 1},
         "Error deserializing JSON. Array count 2147483647 at byte 1 is more than the remaining 2 bytes can hold"},
        {{2, 2, 0, 0, 0, 1, 'a', 6, 1},  // 4 bytes cannot hold two members
         "Error deserializing JSON. Object count 2 at byte 1 is more than the remaining 4 bytes can hold"},
        {{3, 0xFF, 0xFF, 0xFF, 0xFF, 0x07}, "Error deserializing JSON. Unexpected end of data reading a text at byte 6"},
        {{3, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, "Error deserializing JSON. Bad length of a text at byte 6"},  // above 2^31 - 1
        {{3, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, "Error deserializing JSON. Bad length of a text at byte 6"},
    };
    for (const auto& [bytes, message] : cases) {
        auto back = LoadFromBinary(bytes);
        EXPECT_FALSE(back);
        EXPECT_EQ(back.error, message);
    }
}

TEST(JSONBinary, NestingIsBounded) {
    // Builds depth - 1 arrays of one element around an empty array, so the innermost array counts
    // as a level too.
    auto nested = [](int depth) {
        Bytes bytes;
        for (int i = 0; i < depth - 1; ++i) bytes.insert(bytes.end(), {1, 1, 0, 0, 0});
        bytes.insert(bytes.end(), {1, 0, 0, 0, 0});
        return bytes;
    };
    EXPECT_TRUE(LoadFromBinary(nested(kJSONMaxDepth)));
    auto tooDeep = LoadFromBinary(nested(kJSONMaxDepth + 1));
    EXPECT_FALSE(tooDeep);
    // Each level takes five bytes, so the 257th array starts at byte 256 * 5 = 1280.
    EXPECT_EQ(tooDeep.error, "Error deserializing JSON. Nesting deeper than 256 levels at byte 1280");
}

TEST(JSONBinary, BadBase64Fails) {
    // In turn: a length that is no multiple of four, a space inside the text, a character outside
    // the alphabet, and padding after a character whose unused bits are not zero.
    for (const char* text : {"AgEAAAAEY29pbgR4AAA", "AgEAAAAE Y29pbgR4AAAA", "AgEAAAAEY29pbgR4AAA@", "Zh=="}) {
        auto back = LoadFromBase64(text);
        EXPECT_FALSE(back) << text;
        EXPECT_EQ(back.error.rfind("Error deserializing JSON. Invalid Base64 text: ", 0), 0u) << back.error;
    }
    auto empty = LoadFromBase64("");
    EXPECT_FALSE(empty);
    // Empty text is valid Base64 for no bytes at all, so the error comes from the binary reader
    // and not from the Base64 check.
    EXPECT_EQ(empty.error, "Error deserializing JSON. Unexpected end of data reading a tag at byte 0");
}
