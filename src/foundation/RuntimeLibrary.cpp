/*
 * Judges a library path by comparing the owners of the file and its folder with the running
 * program's, and by their write permission for others.
 */
#include "foundation/RuntimeLibrary.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>

namespace vivure {
namespace {

bool OwnedAndClosed(const std::string& path, uid_t programOwner) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return false;
    const bool owner = status.st_uid == 0 || status.st_uid == programOwner;
    return owner && (status.st_mode & S_IWOTH) == 0;
}

}  // namespace

bool SafeAsProgram(const std::string& path) {
    char real[PATH_MAX];
    if (::realpath(path.c_str(), real) == nullptr) return true;
    struct stat program {};
    // Without the program's owner there is nothing to compare with, so the answer is no.
    if (::stat("/proc/self/exe", &program) != 0) return false;
    const std::string file(real);
    const std::size_t slash = file.rfind('/');
    // A file directly under the root would otherwise give an empty folder name.
    const std::string folder = slash == 0 ? std::string("/") : file.substr(0, slash);
    return OwnedAndClosed(file, program.st_uid) && OwnedAndClosed(folder, program.st_uid);
}

}  // namespace vivure
