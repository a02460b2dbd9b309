#pragma once
// The addresses the game sends the player to. The store page is where every
// rate button leads (the title screen's, the battle's options and the win
// screen's rating popup); a build for another store, or a test, sets
// QUILLMERE_STORE_URL instead of changing the code. Only an http(s) address
// is taken from it; anything else keeps the game's own page.
#include <functional>
#include <string>

namespace Links {

// The game's page in the app store, read once (the environment, else the default).
const std::string& storePage();
// The address used when no setting is given.
const std::string& defaultStorePage();

// Opens the store page in the system browser; false when it could not.
bool openStorePage();

// Tests see what would be opened instead of starting a browser; an empty
// function restores the system browser.
void setOpener(std::function<bool(const std::string&)> opener);
// Reads the setting again (tests that change the environment).
void reload();

} // namespace Links
