#pragma once
// What the player is told when saved progress was found damaged: the store
// file failed its check and was rebuilt, or a record could not be read (or
// only in part). Told once: the start screen takes the notice and shows it
// in a message box.
#include <optional>
#include <string>

struct StoreNotice {
    std::string title;    // TxtTrans::k01_ProgressTitle
    std::string message;  // k02_ProgressRestored or k03_ProgressNotRestored
    bool restored = false;  // nothing was lost
};

// Loads the global state first (so every record has been read), then gives
// the notice for damage found in this run and not told before, once; none
// when there is nothing to tell.
std::optional<StoreNotice> takeStoreRecoveryNotice();
