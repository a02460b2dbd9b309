/*
 * Checks the JSONNode tree itself: leaves that keep text and offer typed views of it, and objects
 * and arrays reached through [] paths. Reading a path never creates anything, while writing
 * through one builds the missing steps. A write that does not fit the tree is refused with one log
 * line and leaves it unchanged. Member order is checked throughout, because the stored records
 * depend on it.
 */
#include "storage/JSONNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/Log.h"

TEST(JSONNode, TypedViewsOfLeafTexts) {
    struct Case {
        const char* text;
        int asInt;
        float asFloat;
        double asDouble;
        bool asBool;
    };
    // The whole text must parse, apart from blanks around it and one leading plus; otherwise the
    // view is 0. So "1.5" as an int is 0, not 1, and 2147483648, one above the largest int, is 0
    // as well. The boolean view is not numeric: only empty text and "false" in any case give
    // false.
    const Case cases[] = {
        {"12", 12, 12.0f, 12.0, true},
        {"-5", -5, -5.0f, -5.0, true},
        {"", 0, 0, 0, false},
        {"0", 0, 0, 0, true},  // any non-empty text other than "false" is true
        {"abc", 0, 0, 0, true},
        {"true", 0, 0, 0, true},
        {"FALSE", 0, 0, 0, false},
        {"fAlSe", 0, 0, 0, false},
        {" 7 ", 7, 7.0f, 7.0, true},
        {"+5", 5, 5.0f, 5.0, true},
        {"1.5", 0, 1.5f, 1.5, true},
        {" +2.25\t", 0, 2.25f, 2.25, true},
        {"+-1", 0, 0, 0, true},
        {"1,5", 0, 0, 0, true},  // the separator is always "."
        {"2147483648", 0, 2147483648.0f, 2147483648.0, true},
        {"1e+300", 0, 0, 1e300, true},  // beyond a float: that view does not parse
        {"0x10", 0, 0, 0, true},
        {"1.5x", 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        const JSONNode leaf(c.text);
        EXPECT_EQ(leaf.AsInt(), c.asInt) << c.text;
        EXPECT_EQ(leaf.AsFloat(), c.asFloat) << c.text;
        EXPECT_EQ(leaf.AsDouble(), c.asDouble) << c.text;
        EXPECT_EQ(leaf.AsBool(), c.asBool) << c.text;
        EXPECT_EQ(leaf.Value(), c.text);
    }
}

TEST(JSONNode, SpecialFloatValuesReadBackAsThemselves) {
    EXPECT_EQ(JSONNode(std::numeric_limits<float>::infinity()).Value(), "inf");
    EXPECT_EQ(JSONNode("inf").AsFloat(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(JSONNode("-inf").AsDouble(), -std::numeric_limits<double>::infinity());
    // NaN is not equal to itself, so a plain comparison could not pass here.
    EXPECT_TRUE(std::isnan(JSONNode(std::nanf("")).AsFloat()));
}

TEST(JSONNode, TypedSettersWriteTheirText) {
    JSONNode node;
    node.SetInt(-12);
    EXPECT_EQ(node.Value(), "-12");
    node.SetFloat(1.5f);
    EXPECT_EQ(node.Value(), "1.5");
    node.SetFloat(0.1f);
    EXPECT_EQ(node.Value(), "0.1");  // shortest text that reads back as the same float
    node.SetDouble(0.1);
    EXPECT_EQ(node.Value(), "0.1");
    node.SetDouble(1e21);
    EXPECT_EQ(node.Value(), "1e+21");
    node.SetBool(true);
    EXPECT_EQ(node.Value(), "true");
    node.SetBool(false);
    EXPECT_EQ(node.Value(), "false");
    node.SetValue("x");
    EXPECT_EQ(node.Value(), "x");
    // These include the largest finite and the smallest positive value of each type, where a
    // format with too few digits would overflow or turn into 0.
    for (float f : {0.1f, 1.0f / 3.0f, 3.4028235e38f, 1e-45f, -2.5e-7f})
        EXPECT_EQ(JSONNode(f).AsFloat(), f) << f;
    for (double d : {0.1, 1.0 / 3.0, 1.7976931348623157e308, 5e-324})
        EXPECT_EQ(JSONNode(d).AsDouble(), d) << d;
}

TEST(JSONNode, ReadingAnAbsentMemberGivesAnEmptyLeafAndAddsNothing) {
    JSONNode tree;
    tree["coin"] = 120;
    // A const view, so that the const operator[] is tested as well as the one that gives writable
    // paths.
    const JSONNode& view = tree;

    EXPECT_EQ(tree["missing"].AsInt(), 0);
    EXPECT_FALSE(tree["missing"].AsBool());
    EXPECT_EQ(tree["missing"].Value(), "");
    EXPECT_EQ(tree["a"]["b"][3]["c"].AsInt(), 0);
    EXPECT_FALSE(tree["missing"].Exists());
    EXPECT_EQ(view["missing"].AsDouble(), 0.0);
    EXPECT_EQ(view.get("missing").Count(), 0);
    EXPECT_EQ(view["coin"][0].Value(), "");  // index into a leaf
    EXPECT_EQ(tree[5].Value(), "");          // index into an object

    // Checked after all the reads, including the four-step path, so a member or array left behind
    // by one of them would show up here.
    EXPECT_EQ(tree.Count(), 1);
    EXPECT_EQ(tree.Keys(), std::vector<std::string>{"coin"});
    EXPECT_EQ(tree["coin"].AsInt(), 120);
}

TEST(JSONNode, WritingThroughMissingMembersAppendsAndResettingKeepsThePlace) {
    JSONNode tree;
    tree["a"] = 1;
    tree["b"] = "two";
    tree["c"] = true;
    tree["a"] = 10;
    EXPECT_EQ(tree.Keys(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(tree["a"].AsInt(), 10);

    // A name makes an object and an index makes an array. An index equal to the current count
    // appends, which is how [1] below adds the second hero.
    tree["heroList"][0]["0"] = 40011;
    tree["heroList"][0]["1"] = 3;
    tree["heroList"][1]["0"] = 40012;
    ASSERT_TRUE(tree["heroList"].IsArray());
    EXPECT_EQ(tree["heroList"].Count(), 2);
    EXPECT_TRUE(tree["heroList"][0].IsObject());
    EXPECT_EQ(tree["heroList"][0]["0"].AsInt(), 40011);
    EXPECT_EQ(tree["heroList"][1]["0"].AsInt(), 40012);
    EXPECT_EQ(tree.Keys().back(), "heroList");

    // Add on a missing member creates the array first, so no empty one has to be set beforehand.
    tree["list"].Add(1);
    tree["list"].Add(2);
    EXPECT_EQ(tree["list"].Count(), 2);
    EXPECT_EQ(tree["list"][1].AsInt(), 2);
}

TEST(JSONNode, CopyingBetweenPathsCopiesTheValue) {
    JSONNode tree;
    tree["a"]["x"] = 1;
    tree["b"] = tree["a"];
    tree["a"]["x"] = 2;
    EXPECT_EQ(tree["b"]["x"].AsInt(), 1);

    // The value comes from inside the node being replaced, so it has to be copied out before the
    // old "a" is dropped.
    tree["a"] = tree["a"]["x"];  // overlapping paths
    EXPECT_EQ(tree["a"].Value(), "2");

    // auto keeps the path and not a JSONNode. Nothing exists under "heroes" yet; the write through
    // hero creates it in the tree.
    auto hero = tree["heroes"][0];  // a path, not a copy
    hero["level"] = 4;
    EXPECT_EQ(tree["heroes"][0]["level"].AsInt(), 4);
}

TEST(JSONNode, WritesThatDoNotFitTheTreeAreRefusedAndChangeNothing) {
    JSONNode tree;
    tree["coin"] = 5;
    tree["list"].Add(1);
    // A full copy to compare with after each case, as all of them write to the same tree.
    const JSONNode before = tree;

    struct Case {
        const char* name;
        void (*write)(JSONNode&);
    };
    // "list" holds one element, so index 1 would append but 2 leaves a gap. With "fresh" the
    // refusal must come before the new array is stored, or an empty "fresh" would stay behind.
    const Case cases[] = {
        {"member of a leaf with text", [](JSONNode& t) { t["coin"]["x"] = 1; }},
        {"index of an object", [](JSONNode& t) { t[0] = 1; }},
        {"member of an array", [](JSONNode& t) { t["list"]["x"] = 1; }},
        {"index past the end", [](JSONNode& t) { t["list"][2] = 1; }},
        {"negative index", [](JSONNode& t) { t["list"][-1] = 1; }},
        {"index past the end of a new array", [](JSONNode& t) { t["fresh"][1] = 1; }},
        {"append to a leaf", [](JSONNode& t) { t["coin"].Add(1); }},
    };
    for (const Case& c : cases) {
        qm::LogCapture log;
        c.write(tree);
        EXPECT_EQ(tree, before) << c.name;
        EXPECT_EQ(log.lines().size(), 1u) << c.name;
    }
}

TEST(JSONNode, SetAndRemoveOnObjects) {
    JSONNode tree = JSONNode::Object();
    tree.set("x", 1);
    tree.set("y", 2);
    tree.set("x", 3);
    EXPECT_EQ(tree.Keys(), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(tree.get("x").AsInt(), 3);
    // Remove tells whether there was such a member, so the second call for the same name gives
    // false. The members left keep their order.
    EXPECT_TRUE(tree.Remove("x"));
    EXPECT_FALSE(tree.Remove("x"));
    EXPECT_EQ(tree.Keys(), std::vector<std::string>{"y"});
    EXPECT_EQ(tree.Count(), 1);
}
