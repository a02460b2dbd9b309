#pragma once
// A readable picture of a value tree with the binary tag of every node, for
// the developer tool ("what exactly is in this saved record?").
#include <string>

#include <nlohmann/json.hpp>

#include "storage/JSONNode.h"

// Objects:  {"tag":2,"members":{"coin":{...},...}}  (members in record order)
// Arrays:   {"tag":1,"elements":[...]}
// Leaves:   {"tag":4,"value":"12"}
// Texts that are not valid UTF-8 show U+FFFD in their place, so the result
// can always be dumped.
nlohmann::ordered_json describeTree(const JSONNode& node);

// The same as indented lines:
//   object (tag 2), 1 member
//     "coin": "12" (tag 4)
std::string describeTreeText(const JSONNode& node);
