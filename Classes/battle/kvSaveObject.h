#pragma once

namespace RECOVER_BATTLE {

// One record of the battle-resume files: it writes, reads and forgets its own file(s). Records are
// destroyed as their own kind, never through this base.
class kvSaveObject {
public:
    virtual bool SaveData() = 0;
    // False (the record unchanged) for a missing file or one that is not a whole record of ours.
    virtual bool LoadData() = 0;
    virtual void ClearData() = 0;
    virtual void ClearFile() = 0;

protected:
    kvSaveObject() = default;
    ~kvSaveObject() = default;
    kvSaveObject(const kvSaveObject&) = default;
    kvSaveObject& operator=(const kvSaveObject&) = default;
};

} // namespace RECOVER_BATTLE
