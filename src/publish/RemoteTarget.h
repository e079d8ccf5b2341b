#pragma once
// How files reach one kind of server. Each protocol gives the few steps
// (upload, rename, remove, fetch) in a file of its own; how a file takes its
// place on the server from them is here, the same for all: the bytes go to
// a visible temporary name of their own beside the place ("wk.pdf.vivure-tmp-
// k3x9qa", never a dot-name), which then takes the place in one rename.
// Every failure removes the temporary name again before anything is
// retried; one that the server could not be asked to remove (the connection
// broke) is removed before the next file is put, and an old file that had
// stepped aside is first put back where its place is empty.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vivure {

class CurlSession;

class RemoteTarget {
public:
    virtual ~RemoteTarget() = default;

    // The file in place, whole; false with the reason, the old file as it was.
    bool Put(const std::string& remote, const std::vector<uint8_t>& bytes, std::string& error);
    // False with the reason; a file that is not there is no failure (found false).
    virtual bool Fetch(const std::string& remote, std::vector<uint8_t>& bytes, bool& found, std::string& error) = 0;
    // A file that is already gone counts as removed.
    virtual bool Remove(const std::string& remote, std::string& error) = 0;

    // The session whose requests the target makes (none for file://).
    void UseSession(CurlSession* session) { session_ = session; }

protected:
    // To a name nobody links to; folders on the way are made.
    virtual bool Upload(const std::string& remote, const std::vector<uint8_t>& bytes, std::string& error) = 0;
    // Replacing a file of the new name where the server does so.
    virtual bool Rename(const std::string& from, const std::string& to, std::string& error) = 0;
    // Upload and rename in one request where the protocol can; false says which step failed.
    virtual bool UploadAndRename(const std::string& temporary, const std::string& remote,
                                 const std::vector<uint8_t>& bytes, bool& uploaded, std::string& error);
    // A name the server may still hold after a broken connection; place:
    // where its content belongs if that is empty (an old file aside), else empty.
    void LeftBehind(const std::string& name, const std::string& place = {});

private:
    void RemoveLeftovers();

    CurlSession* session_ = nullptr;
    struct Leftover {
        std::string name;
        std::string place;
    };
    std::vector<Leftover> leftovers_;
};

// For the session's scheme: ftp(s), sftp, http(s) with WebDAV, file.
std::unique_ptr<RemoteTarget> MakeRemoteTarget(CurlSession& session);

// A name beside remote that is unique for this upload: NAME.vivure-tmp-XXXXXX.
std::string RemoteTemporaryName(const std::string& remote, const char* kind = "tmp");

}  // namespace vivure
