#include "core/StoreRecovery.h"

#include "core/Bootstrap.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "storage/RecordStore.h"
#include "text/TxtTrans.h"

std::optional<StoreNotice> takeStoreRecoveryNotice() {
    bootstrap::loadGlobalState();
    std::optional<qm::PrefsRecovery> rebuilt = qm::Prefs::takeRecovery();
    const std::vector<std::string> damaged = recordStore::newlyDamagedKeys();
    recordStore::forgetNewlyDamaged();
    if (!rebuilt && damaged.empty()) return std::nullopt;

    // Restored only when the whole store was read back and every record in
    // it could be used; anything less may have cost the player progress.
    const bool restored = damaged.empty() && rebuilt && rebuilt->complete && !rebuilt->inMemory;
    StoreNotice notice;
    notice.title = TxtTrans::k01_ProgressTitle;
    notice.message = restored ? TxtTrans::k02_ProgressRestored : TxtTrans::k03_ProgressNotRestored;
    notice.restored = restored;
    std::string keys;
    for (const std::string& key : damaged) keys += (keys.empty() ? "" : ", ") + key;
    qm::Log::warning(std::string("Saved progress ") + (restored ? "restored" : "not fully restored") +
                     (rebuilt ? "; store rebuilt, damaged file kept as " + rebuilt->damagedCopy : "") +
                     (keys.empty() ? "" : "; records damaged: " + keys));
    return notice;
}
