#pragma once
// The cell an object of the map stands on. Every object the map builder
// places carries one, and so does every defender the player builds; a tap
// reads it to learn which cell was touched.
#include "platform/Component.h"

class MapItem : public qm::Component {
public:
    int col = 0;
    int row = 0;
};

// Marks a cell's touch volume in a template; it holds nothing.
class Cell : public qm::Component {};

// Lets templates name "MapItem" (settings "col", "row") and "Cell", and
// lets copies of placed objects keep them. Safe to call more than once.
void registerMapComponents();
