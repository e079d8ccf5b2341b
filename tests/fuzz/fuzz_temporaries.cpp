// The temporary paths an ending signal removes, and the ending signals.
// The input builds a tree of files, folders (deeper than the removal goes,
// and wider than one read of a folder), links to what lies outside,
// dangling links and FIFOs, and remembers some of its paths, as files or as
// folders, also ones inside others and ones that are links or gone. Then
// they are removed as the signal handler removes them, from inside a real
// handler of a raised signal (the process's ending is a seam that returns),
// or by the objects that own them; or they are kept. Afterwards every
// remembered file is gone, every remembered folder is gone with all it
// holds where that lies within the depth the removal reaches, and what
// nothing remembered (what the links point to) is as it was. A full table
// gives no slot; the ending signals are held while a scope says so. As the
// programs take the ending signals, blocked and awaited by one thread: a
// wait ends with a pending signal, a wake or its timeout; in a child
// process, a signal that comes while a save holds the signals ends it only
// after the save, by that signal, with the remembered paths gone.
#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define VIVURE_FUZZ_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VIVURE_FUZZ_LEAK_CHECK 1
#endif
#endif
#ifdef VIVURE_FUZZ_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

#include "FuzzInput.h"
#include "PrivateFolder.h"
#include "foundation/TemporaryPaths.h"
#include "foundation/TerminationSignals.h"

namespace {

namespace fs = std::filesystem;
using vivure::TemporaryKind;
using vivure::TemporaryPath;
using vivure::fuzz::FuzzInput;

constexpr int kMostEntries = 160;
constexpr int kMostRemembered = 24;
constexpr int kSlots = 1024;
constexpr std::array<int, 3> kEndingSignals = {SIGINT, SIGTERM, SIGHUP};

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

const std::string& Folder() {
    static const std::string folder = vivure::fuzz::MakePrivateFolder(32 * 1024 * 1024).path;
    return folder;
}

void WriteFile(const std::string& path, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << std::string(size, 'x');
}

// What lies outside the tree: the links point there; nothing may touch it.
std::map<std::string, std::string> Snapshot(const std::string& root) {
    std::map<std::string, std::string> entries;
    std::error_code ignored;
    for (auto it = fs::recursive_directory_iterator(root, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored)) {
        const fs::file_status status = it->symlink_status(ignored);
        entries[it->path().string()] = std::to_string(static_cast<int>(status.type()));
    }
    return entries;
}

// --- The tree --------------------------------------------------------------

struct Tree {
    std::vector<std::string> folders;  // the root first
    std::vector<std::string> others;   // files, links, FIFOs
};

// A name of the input's choosing, long or short, never "." or "..".
std::string NameOf(FuzzInput& in, int n) {
    const uint8_t length = in.Byte();
    std::string name = "e" + std::to_string(n);
    if (length & 0x80) name += std::string(length & 0x7F, 'n');  // wide folders need many reads
    return name;
}

Tree BuildTree(FuzzInput& in, const std::string& root, const std::string& outside) {
    Tree tree;
    tree.folders.push_back(root);
    fs::create_directories(root);
    const int entries = in.Byte() % kMostEntries;
    for (int n = 0; n < entries && !in.Empty(); ++n) {
        const uint8_t choice = in.Byte();
        const std::string& parent = tree.folders[in.Byte() % tree.folders.size()];
        const std::string path = parent + "/" + NameOf(in, n);
        switch (choice % 8) {
            case 0:
            case 1: WriteFile(path, choice >> 3); break;
            case 2:
            case 3:
                if (::mkdir(path.c_str(), 0700) == 0) tree.folders.push_back(path);
                continue;
            case 4: ::symlink((outside + "/file").c_str(), path.c_str()); break;
            case 5: ::symlink(outside.c_str(), path.c_str()); break;
            case 6: ::symlink("nowhere", path.c_str()); break;
            case 7: ::mkfifo(path.c_str(), 0600); break;
        }
        tree.others.push_back(path);
    }
    // A chain deeper than the removal goes, sometimes.
    if (in.Flag()) {
        std::string deep = tree.folders[in.Byte() % tree.folders.size()];
        const int levels = in.Byte() % 14;
        for (int level = 0; level < levels; ++level) {
            deep += "/d";
            ::mkdir(deep.c_str(), 0700);
            tree.folders.push_back(deep);
        }
        if (in.Flag()) {
            WriteFile(deep + "/f", 1);
            tree.others.push_back(deep + "/f");
        }
    }
    return tree;
}

// How many levels below the folder its deepest entry lies (1: what it holds itself).
int DepthBelow(const std::string& folder) {
    int deepest = 0;
    std::error_code ignored;
    for (auto it = fs::recursive_directory_iterator(folder, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored))
        deepest = std::max(deepest, it.depth() + 1);
    return deepest;
}

bool IsRealFolder(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// --- The ending ------------------------------------------------------------

struct Ending {
    int raised = 0;
    int status = -1;
};
Ending ending;

// The process's end, as a seam that returns: what it would have done is noted.
class EndingNoted {
public:
    EndingNoted() : saved_(vivure::EndCallsOfProcess()) {
        ending = {};
        vivure::EndCallsOfProcess() = {[](int signal) {
                                           ending.raised = signal;
                                           return 0;
                                       },
                                       [](int status) { ending.status = status; }};
        for (std::size_t s = 0; s < kEndingSignals.size(); ++s) ::sigaction(kEndingSignals[s], nullptr, &actions_[s]);
        ::sigprocmask(SIG_SETMASK, nullptr, &mask_);
        // As a program starts, whatever ran the fuzzer (nohup ignores SIGHUP):
        // a signal ignored from the start is the input's own choice.
        for (const int signal : kEndingSignals) std::signal(signal, SIG_DFL);
        sigset_t ending;
        sigemptyset(&ending);
        for (const int signal : kEndingSignals) sigaddset(&ending, signal);
        ::sigprocmask(SIG_UNBLOCK, &ending, nullptr);
    }
    ~EndingNoted() {
        vivure::EndCallsOfProcess() = saved_;
        for (std::size_t s = 0; s < kEndingSignals.size(); ++s) ::sigaction(kEndingSignals[s], &actions_[s], nullptr);
        ::sigprocmask(SIG_SETMASK, &mask_, nullptr);
        vivure::InstallTerminationAction(nullptr);
        for (std::size_t s = 0; s < kEndingSignals.size(); ++s) ::sigaction(kEndingSignals[s], &actions_[s], nullptr);
    }
    EndingNoted(const EndingNoted&) = delete;
    EndingNoted& operator=(const EndingNoted&) = delete;

private:
    vivure::ProcessEndCalls saved_;
    std::array<struct sigaction, 3> actions_{};
    sigset_t mask_{};
};

volatile sig_atomic_t handled = 0;
volatile sig_atomic_t blockedInHandler = 0;

void NoteSignal(int signal) {
    handled = signal;
    sigset_t now;
    ::sigprocmask(SIG_SETMASK, nullptr, &now);
    blockedInHandler = sigismember(&now, SIGINT) && sigismember(&now, SIGTERM) && sigismember(&now, SIGHUP);
}

// The removal for an ending signal frees no names (free is not safe in a
// handler, and the process ends): the names made meanwhile are no leak here.
class NamesNeverFreed {
public:
    explicit NamesNeverFreed(bool on) : on_(on) {
#ifdef VIVURE_FUZZ_LEAK_CHECK
        if (on_) __lsan_disable();
#endif
    }
    ~NamesNeverFreed() {
#ifdef VIVURE_FUZZ_LEAK_CHECK
        if (on_) __lsan_enable();
#endif
    }
    NamesNeverFreed(const NamesNeverFreed&) = delete;
    NamesNeverFreed& operator=(const NamesNeverFreed&) = delete;

private:
    bool on_;
};

// --- The cases -------------------------------------------------------------

void RemoveRemembered(FuzzInput& in) {
    const std::string root = Folder() + "/tree";
    const std::string outside = Folder() + "/outside";
    fs::create_directories(outside + "/inner");
    WriteFile(outside + "/file", 10);
    WriteFile(outside + "/inner/file", 10);
    const Tree tree = BuildTree(in, root, outside);
    const auto outsideBefore = Snapshot(outside);

    // Remembered paths: files and folders of the tree, some twice, some gone.
    struct Remembered {
        std::string path;
        TemporaryKind kind;
    };
    std::vector<Remembered> remembered;
    const int count = 1 + in.Byte() % kMostRemembered;
    for (int r = 0; r < count && !in.Empty(); ++r) {
        const uint8_t choice = in.Byte();
        const std::size_t pick = in.Byte();
        if (choice % 3 == 0)
            remembered.push_back({tree.folders[pick % tree.folders.size()], TemporaryKind::kFolder});
        else if (choice % 3 == 1 && !tree.others.empty())
            remembered.push_back({tree.others[pick % tree.others.size()], TemporaryKind::kFile});
        else
            remembered.push_back(
                {root + "/gone" + std::to_string(pick), (choice & 8) ? TemporaryKind::kFolder : TemporaryKind::kFile});
    }
    // What each remembered folder holds, and how deep, before the removal.
    std::vector<int> depths;
    for (const Remembered& r : remembered) depths.push_back(r.kind == TemporaryKind::kFolder ? DepthBelow(r.path) : 0);

    const uint8_t how = in.Byte() % 4;
    {
        std::vector<std::unique_ptr<TemporaryPath>> owners;
        {
            const NamesNeverFreed unfreed(how <= 1);
            for (const Remembered& r : remembered) owners.push_back(std::make_unique<TemporaryPath>(r.path, r.kind));
        }
        if (how == 3) {
            // Kept: nothing is removed, and nothing is left to remove.
            for (auto& owner : owners) owner->Keep();
            vivure::temporary_paths::RemoveAll();
            for (const Remembered& r : remembered) Check(Exists(r.path) == (r.path.find("/gone") == std::string::npos));
            fs::remove_all(root);
            Check(Snapshot(outside) == outsideBefore);
            return;
        }
        if (how == 0) {
            vivure::temporary_paths::RemoveAll();
        } else if (how == 1) {
            // From inside a handler of a raised signal, as the converter ends.
            const EndingNoted noted;
            const int signal = kEndingSignals[in.Byte() % kEndingSignals.size()];
            vivure::InstallTerminationAction(&vivure::RemoveTemporariesAndEnd);
            ::raise(signal);
            Check(ending.raised == signal && ending.status == 128 + signal);
            // The default action is back, and the signal no longer blocked.
            struct sigaction now {};
            ::sigaction(signal, nullptr, &now);
            Check(now.sa_handler == SIG_DFL);
            sigset_t mask;
            ::sigprocmask(SIG_SETMASK, nullptr, &mask);
            Check(!sigismember(&mask, signal));
        }
        // how == 2: the owners remove their paths as they go, in reverse order.
        while (!owners.empty()) owners.pop_back();
    }
    for (std::size_t r = 0; r < remembered.size(); ++r) {
        const Remembered& item = remembered[r];
        if (item.kind == TemporaryKind::kFile) {
            // A folder of the name is no file: it stays, unless a folder removal took it.
            if (!IsRealFolder(item.path)) Check(!Exists(item.path));
            continue;
        }
        // A link of a folder's name is no folder: never followed.
        if (!IsRealFolder(item.path) && Exists(item.path)) continue;
        // The handler reaches kFolderDepth levels; the owners' removal all of it.
        const bool reachable = how == 2 || depths[r] <= vivure::temporary_paths::kFolderDepth + 1;
        if (reachable) Check(!Exists(item.path));
    }
    Check(Snapshot(outside) == outsideBefore);
    fs::remove_all(root);
}

// A full table gives no slot; every slot is given once.
void FullTable(FuzzInput& in) {
    const int extra = 1 + in.Byte() % 4;
    std::vector<int> slots;
    for (int n = 0; n < kSlots + extra; ++n)
        slots.push_back(
            vivure::temporary_paths::Remember("/nonexistent/vivure-" + std::to_string(n), TemporaryKind::kFile));
    std::vector<int> given(slots.begin(), slots.begin() + kSlots);
    std::sort(given.begin(), given.end());
    Check(std::adjacent_find(given.begin(), given.end()) == given.end() && given.front() >= 0);
    for (int n = kSlots; n < kSlots + extra; ++n) Check(slots[static_cast<std::size_t>(n)] == -1);
    // A freed slot is given again.
    vivure::temporary_paths::Forget(slots[in.Byte() % kSlots]);
    const int again = vivure::temporary_paths::Remember("/nonexistent/vivure-again", TemporaryKind::kFolder);
    Check(again >= 0);
    for (int n = 0; n < kSlots; ++n) vivure::temporary_paths::Forget(slots[static_cast<std::size_t>(n)]);
    vivure::temporary_paths::Forget(again);
    vivure::temporary_paths::Forget(-1);
    vivure::temporary_paths::Forget(kSlots);
}

// The action sees the signals held; a held signal waits for the end of its scope;
// an ignored one stays ignored.
void HeldSignals(FuzzInput& in) {
    const EndingNoted noted;
    const int signal = kEndingSignals[in.Byte() % kEndingSignals.size()];
    const bool ignoredBefore = in.Flag();
    if (ignoredBefore) std::signal(signal, SIG_IGN);
    handled = 0;
    vivure::InstallTerminationAction(&NoteSignal);
    if (in.Flag()) {
        {
            const vivure::TerminationSignalsHeld held;
            ::raise(signal);
            Check(handled == 0);
        }
    } else {
        ::raise(signal);
    }
    if (ignoredBefore) {
        Check(handled == 0);
    } else {
        Check(handled == signal && blockedInHandler);
    }
}

// A wait for an ending signal in this thread, with them blocked as a
// program blocks them: a pending one is taken, else a readable wake ends
// it, else its timeout.
void AwaitedSignal(FuzzInput& in) {
    const EndingNoted noted;
    const int signal = kEndingSignals[in.Byte() % kEndingSignals.size()];
    const bool ignored = in.Flag();
    if (ignored) std::signal(signal, SIG_IGN);
    vivure::BlockTerminationSignals();
    const bool pending = in.Flag();
    const bool woken = in.Flag();
    int wake[2] = {-1, -1};
    Check(::pipe(wake) == 0);
    if (pending) ::raise(signal);
    if (woken) Check(::write(wake[1], "w", 1) == 1);
    const int awaited = vivure::AwaitTerminationSignal(std::chrono::milliseconds(in.Byte() % 3), wake[0]);
    ::close(wake[0]);
    ::close(wake[1]);
    if (pending && !ignored)
        Check(awaited == signal);
    else
        Check(awaited == (woken ? -1 : 0));
    // Nothing is left pending for the handler once the mask is back.
    sigset_t left;
    ::sigpending(&left);
    Check(!sigismember(&left, signal));
}

// Where the coverage build has it: the child's counts, written before its end.
extern "C" int __llvm_profile_write_file(void) __attribute__((weak));

// A child process set up as a program of ours ends by the signal sent to it,
// after the scope that held it, with what it remembered removed.
void EndedByOneThread(FuzzInput& in) {
    const std::string root = Folder() + "/ending";
    fs::create_directories(root);
    const std::string file = root + "/temporary";
    WriteFile(file, 1);
    const int signal = kEndingSignals[in.Byte() % kEndingSignals.size()];
    const bool held = in.Flag();
    const pid_t child = ::fork();
    Check(child >= 0);
    if (child == 0) {
        for (const int s : kEndingSignals) std::signal(s, SIG_DFL);
        vivure::EndCallsOfProcess().raise = [](int s) {
            if (__llvm_profile_write_file != nullptr) __llvm_profile_write_file();
            return ::raise(s);
        };
        vivure::BlockTerminationSignals();
        const TemporaryPath temporary(file, TemporaryKind::kFile);
        vivure::EndOnTerminationSignals();
        {
            std::optional<vivure::TerminationSignalsHeld> scope;
            if (held) scope.emplace();
            ::kill(::getpid(), signal);
            if (held) {
                ::poll(nullptr, 0, 2);
                if (!Exists(file)) ::_exit(3);
            }
        }
        ::poll(nullptr, 0, 5000);
        ::_exit(4);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    Check(WIFSIGNALED(status) && WTERMSIG(status) == signal);
    Check(!Exists(file));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    switch (in.Byte() % 10) {
        case 6: FullTable(in); break;
        case 7: HeldSignals(in); break;
        case 8: AwaitedSignal(in); break;
        case 9: EndedByOneThread(in); break;
        default: RemoveRemembered(in); break;
    }
    return 0;
}
