#pragma once
// Downloading a URL into a file, blocking, with a progress callback: the stand-in for the
// system's URL-to-file download. HTTPS is verified against the system's certificates;
// redirects are followed to HTTPS addresses only. The file appears only complete: the
// bytes go to a temporary file beside it that is renamed over it at the end, so a failed
// download leaves an earlier file as it was.
#include <QString>
#include <cstdint>
#include <functional>

// Bytes received so far and the total announced (0 while unknown). Called on the calling
// thread while the download runs; it may process window events.
using TDownloadProgress = std::function<void(int64_t Progress, int64_t ProgressMax)>;

struct TDownloadLimits {
  int64_t MaxBytes = int64_t(1) << 30;
  long ConnectTimeoutMs = 100000;
  long StallTimeoutMs = 100000;  // no byte for this long ends the download
};

// True when the whole body of a successful answer (2xx, or a readable file: URL) is in
// FileName. False with a message in error otherwise. Schemes: https, http, file.
bool UrlDownloadToFile(const QString &url, const QString &fileName, const TDownloadProgress &progress,
                       QString &error, const TDownloadLimits &limits = {});
