#pragma once

namespace tamrel {

/// By this a console module notes that one of its databases is in use, so that replication leaves it alone
/// (TaUtil_SetBusy and its family). Marks are not counted: one clear() undoes any number of set().
class BusyMark {
public:
    void set() { busy_ = true; }
    void clear() { busy_ = false; }
    bool isSet() const { return busy_; }

private:
    bool busy_ = false;
};

}  // namespace tamrel
