#pragma once
// While an object of this class lives, the file permissions hold for this
// thread even under root: the capabilities that let root read and search
// past them (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH) leave its effective
// set, and come back from the permitted set at the end. For other users
// nothing changes. A file without read permission then stays unreadable.
#include <cstdint>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vivure::test {

class PermissionsChecked {
public:
    PermissionsChecked() {
        if (::geteuid() != 0 || ::syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~(Bit(CAP_DAC_OVERRIDE) | Bit(CAP_DAC_READ_SEARCH));
        changed_ = ::syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~PermissionsChecked() {
        if (changed_) ::syscall(SYS_capset, &header_, saved_);
    }
    PermissionsChecked(const PermissionsChecked&) = delete;
    PermissionsChecked& operator=(const PermissionsChecked&) = delete;

private:
    static uint32_t Bit(int capability) { return uint32_t{1} << capability; }
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool changed_ = false;
};

}  // namespace vivure::test
