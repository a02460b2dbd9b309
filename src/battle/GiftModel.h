#pragma once
// A gift won on this map, shown on the win screen: a defender (id 40021) or a
// Mother Tree skill charge (id 0..4, the skill's slot), with its picture.
#include <string>
#include <utility>

class GiftModel {
public:
    int id = 0;
    std::string sprite;  // picture resource path

    GiftModel() = default;
    GiftModel(int id1, std::string sprite1) : id(id1), sprite(std::move(sprite1)) {}
};
