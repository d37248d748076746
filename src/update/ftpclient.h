#pragma once
// The FTP client of the updater, a small layer over libcurl: connect with
// login, list the login folder (names only), binary download with progress,
// disconnect. The session (libcurl's connection) stays open between calls.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace update {

struct FtpSettings {
    std::string host;
    int port = 21;
    std::string user;
    std::string password;
    // A standard FTP/HTTP proxy (tunnelled); the login doubles as its
    // credentials. Empty host: none; port 0: the transport's default.
    std::string proxyHost;
    int proxyPort = 0;
};

// The publisher's server and login, unless the environment variable
// KORVET_FTP_URL ("ftp://user:password@host:port/") names others.
FtpSettings defaultFtpSettings();

// The proxy as the settings page gives it: the address when the box is
// ticked, the port field when the settings file's port line is a number
// other than 0 (a text that is no number counts as 0).
void applyProxy(FtpSettings& settings, bool useProxy, const std::string& address,
                const std::string& portLine, const std::string& portField);

class FtpError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class FtpCommand { List, Download };

// What the client tells while it works.
class FtpEvents {
  public:
    virtual ~FtpEvents() = default;
    virtual void connected() = 0;
    virtual void connectionFailed() = 0;
    virtual void socketError() = 0;
    virtual void commandFailed(FtpCommand command) = 0;
    virtual void connectionRequired() = 0;  // no network to reach the server
    virtual void transactionStart(std::int64_t totalBytes) = 0;
    virtual void packetReceived(std::int64_t bytesSoFar) = 0;
    virtual void idle() = 0;
};

class FtpClient {
  public:
    FtpClient(FtpSettings settings, FtpEvents& events);
    ~FtpClient();
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    // Opens the session and logs in; nothing when it is open. Throws FtpError.
    void connect();
    bool isConnected() const { return connected_; }
    // The names in the login folder. Throws FtpError.
    std::vector<std::string> list();
    // Fetches the file in binary mode into local, through local + ".part"
    // renamed when complete: an interrupted download leaves no local file.
    // Throws FtpError.
    void download(const std::string& remote, const std::filesystem::path& local);
    // Ends the session (QUIT).
    void disconnect();

    const std::string& host() const { return settings_.host; }

  private:
    struct Transfer;
    void prepare(const std::string& path);
    void perform(FtpCommand* command);
    std::string baseUrl() const;

    FtpSettings settings_;
    FtpEvents& events_;
    void* curl_ = nullptr;
    bool connected_ = false;
};

}  // namespace update
