#include "storage/KvUserMap.h"

KvUserMap& KvUserMap::Instance() {
    static KvUserMap instance;
    return instance;
}
