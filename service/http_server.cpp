#include "service/http_server.h"

#include <malloc.h>

#include <QHostAddress>
#include <QUrl>
#include <condition_variable>
#include <httplib.h>
#include <limits>
#include <map>
#include <mutex>
#include <optional>

#include "service/http_listener.h"
#include "service/isr_contract.h"
#include "service/local_service.h"
#include "service/mime_related.h"
#include "service/fair_turns.h"

using namespace Qt::StringLiterals;

namespace http_server {

constexpr int KRequestsPerConnection = 100;

// A Content-Length value: digits only, saturating; -1 when it is not a number.
qint64 ContentLength(const std::string &text) {
  const size_t first = text.find_first_not_of(" \t"), last = text.find_last_not_of(" \t");
  if (first == std::string::npos) return -1;
  constexpr qint64 KMax = std::numeric_limits<qint64>::max();
  qint64 n = 0;
  for (size_t i = first; i <= last; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    n = n > (KMax - 9) / 10 ? KMax : n * 10 + (text[i] - '0');
  }
  return n;
}

// The body's framing by Transfer-Encoding. The library reads a chunked body only when the
// first Transfer-Encoding field is "chunked" (in any case, without the whitespace around a
// field's value, which is no part of it), and otherwise falls back to Content-Length; a
// request it would frame other than its sender meant is refused and the connection
// closed, so that no rest of it is read as the next request: "chunked" twice or not last
// (400, as the framing leaves the body's end unknown), a coding the service does not know
// (501), and a length besides the coding, a coding in HTTP/1.0, or the coding spread over
// several fields or with empty items (400). True when refused.
bool RefuseByTransferEncoding(const httplib::Request &req, TConnectionStream &stream) {
  const auto [begin, end] = req.headers.equal_range("Transfer-Encoding");
  if (begin == end) return false;
  QList<QByteArray> codings;
  bool empty = false;
  for (auto i = begin; i != end; ++i)
    for (const QByteArray &item : QByteArray::fromStdString(i->second).split(',')) {
      const QByteArray coding = item.trimmed().toLower();
      if (coding.isEmpty()) empty = true;
      else codings << coding;
    }
  const qsizetype chunked = codings.count("chunked");
  const auto unknown = std::find_if(codings.begin(), codings.end(), [](const QByteArray &c) { return c != "chunked"; });
  QString doubt;
  if (chunked > 1 || (chunked == 1 && codings.last() != "chunked")) {
    doubt = u"chunked 须只出现一次且在最后"_s;
  } else if (unknown != codings.end()) {
    stream.Refuse(501, "Not Implemented",
                  u"请求体的传输编码（Transfer-Encoding）“%1”不受支持，只接受 chunked，请求未被处理。"_s.arg(
                      QString::fromUtf8(unknown->left(64))));
    return true;
  } else if (req.has_header("Content-Length")) {
    doubt = u"同时给出了 Content-Length"_s;
  } else if (chunked == 0 || empty || std::next(begin) != end) {
    doubt = u"chunked 须在一个字段中单独给出"_s;
  } else if (req.version != "HTTP/1.1") {
    doubt = u"HTTP/1.0 的请求不能分块传输"_s;
  }
  if (doubt.isEmpty()) return false;
  stream.Refuse(400, "Bad Request", u"请求头中的 Transfer-Encoding 无法确定请求体的长度（%1），请求未被处理。"_s.arg(doubt));
  return true;
}

// What a request may bring, judged from its head before any of its body is read.
struct TCallRule {
  QString Operation;         // as its SOAPAction names it; empty: none or not known
  size_t MaxBody = 0;        // bytes as sent
  bool Attachments = false;  // a multipart body
  bool Upload = false;       // it may carry a task payload, once its caller is proven
};

// The operation a SOAPAction names, as the service reads it; empty when it names none.
QString ActionOperation(const std::string &soapAction) {
  QByteArray action = QByteArray::fromStdString(soapAction).trimmed();
  if (action.size() >= 2 && action.startsWith('"') && action.endsWith('"')) action = action.mid(1, action.size() - 2);
  const QString name = QUrl::fromPercentEncoding(action);
  const QString prefix = QString::fromUtf16(isr::KActionPrefix);
  if (!name.startsWith(prefix) || FindIsrOperation(name.mid(prefix.size())) == nullptr) return {};
  return name.mid(prefix.size());
}

// Only SOAP calls bring a body. One whose action names an operation brings what that
// operation takes: a task payload as an attachment, or a light envelope (with an
// attachment only where the operation has one). The service refuses an action naming
// another operation than the body, so a call without a known action is taken as the
// heaviest.
TCallRule RuleFor(const httplib::Request &req, size_t payloadBody, size_t lightBody) {
  TCallRule r;
  if (req.method != "POST" || req.path != QString::fromUtf16(isr::KSoapPath).toStdString()) return r;
  r.Operation = ActionOperation(req.get_header_value("SOAPAction"));
  const TSoapOperation *op = r.Operation.isEmpty() ? nullptr : FindIsrOperation(r.Operation);
  r.MaxBody = op ? lightBody : payloadBody;
  r.Attachments = r.Upload = op == nullptr;
  if (op)
    for (const TSoapParam &p : op->Params)
      if (p.Type == TSoapType::Attachment && p.Dir != TSoapDir::Out) {
        r.Attachments = true;
        if (p.Dir == TSoapDir::In) r.MaxBody = payloadBody, r.Upload = true;
      }
  return r;
}

// Refuses, before any of its body is read, a request whose headers leave its length in
// doubt, declare more than the body may hold or a body where none belongs, bring
// attachments its operation does not take, or encode the body: the library would
// inflate an encoded body whole before any size check, and the program's client never
// encodes one (its payloads are compressed inside the message). Otherwise gives the
// body's framing. True when refused.
bool RefuseByHeaders(const httplib::Request &req, const TCallRule &rule, TConnectionStream &stream, qint64 &length,
                     bool &chunked) {
  if (RefuseByTransferEncoding(req, stream)) return true;
  chunked = req.has_header("Transfer-Encoding");
  length = 0;
  bool first = true;
  for (auto [i, end] = req.headers.equal_range("Content-Length"); i != end; ++i, first = false) {
    const qint64 n = ContentLength(i->second);
    if (n < 0 || (!first && n != length)) {
      stream.Refuse(400, "Bad Request", u"请求头中的 Content-Length 不是数字或前后不一，请求未被处理。"_s);
      return true;
    }
    length = n;
  }
  for (auto [i, end] = req.headers.equal_range("Content-Encoding"); i != end; ++i) {
    const QByteArray coding = QByteArray::fromStdString(i->second).trimmed().toLower();
    if (!coding.isEmpty() && coding != "identity") {
      stream.Refuse(415, "Unsupported Media Type", u"不接受经过编码（Content-Encoding）的请求体，请发送未压缩的请求。"_s);
      return true;
    }
  }
  if (rule.MaxBody == 0 && (chunked || length > 0)) {
    // What follows the head would otherwise be read as the next request.
    stream.Refuse(400, "Bad Request",
                  u"%1 请求不应带有请求体，请求未被处理。"_s.arg(QString::fromStdString(req.method.substr(0, 16))));
    return true;
  }
  if (static_cast<quint64>(length) > rule.MaxBody) {
    const QString limit = QString::number(rule.MaxBody);
    stream.Refuse(413, "Payload Too Large",
                  rule.Operation.isEmpty() ? u"请求体超过 %1 字节的上限，请求未被处理。"_s.arg(limit)
                                           : u"请求体超过操作 %1 的 %2 字节上限，请求未被处理。"_s.arg(rule.Operation, limit));
    return true;
  }
  const QByteArray media = MimeMediaType(QByteArray::fromStdString(req.get_header_value("Content-Type")));
  if (media.startsWith("multipart/") && !rule.Attachments) {
    stream.Refuse(415, "Unsupported Media Type",
                  u"操作 %1 不带附件，不接受 multipart 请求体，请求未被处理。"_s.arg(rule.Operation));
    return true;
  }
  return false;
}

// Should a request for byte ranges ever reach the library past the head's screen, the
// answer still goes out whole.
void ServeWhole(httplib::Request &req) {
  req.ranges.clear();
  req.headers.erase("Range");
}

// Whether an Accept-Encoding value takes gzip: a "gzip" item whose weight is not zero.
bool AcceptsGzip(const std::string &acceptEncoding) {
  for (const QByteArray &item : QByteArray::fromStdString(acceptEncoding).split(',')) {
    const QList<QByteArray> parts = item.split(';');
    if (parts[0].trimmed().toLower() != "gzip") continue;
    bool zero = false;
    for (qsizetype i = 1; i < parts.size(); ++i) {
      const QByteArray param = parts[i].trimmed().toLower();
      if (param.startsWith("q=")) zero = param.mid(2).trimmed().toDouble() <= 0;
    }
    if (!zero) return true;
  }
  return false;
}

// An answer is compressed in gzip at most, whatever its request accepts: the library
// would compress in brotli at its slowest setting, a hundred times the work of the plain
// answer, for any caller that asks.
void AcceptGzipAtMost(httplib::Request &req) {
  std::string accepted;
  for (auto [i, end] = req.headers.equal_range("Accept-Encoding"); i != end; ++i) accepted += i->second + ",";
  const bool gzip = AcceptsGzip(accepted);
  req.headers.erase("Accept-Encoding");
  // The library chooses its encoding by searching this value for a name.
  if (gzip) req.headers.emplace("Accept-Encoding", "gzip");
}

// Bytes of request bodies, and of the stored payloads that answers carry, held at once.
// A body's first part is held with its connection (KFreeBody), not here: an upload's
// envelope comes in it, and proves its caller before the body holds any of the budget.
// Past it, a body holds what it has received and at most a step more, not all it
// declares, so that a sender holds no more than it has sent; bodies whose callers are
// not proven (calls that carry no task) hold at most a small part of the whole together,
// so that no crowd of strangers holds what users need. An answer holds its payload from
// before it is read until the answer is out, and the answers of one account hold at most
// half of the whole (their share), so that one account's slow readers leave room for
// others.
class TBodyBudget {
public:
  // unprovenBody: the largest body a call that proves no caller may bring, which their
  // part of the budget holds at least, so that one can always come in whole.
  TBodyBudget(size_t bytes, size_t unprovenBody, int waitSeconds)
      : FBytes(bytes),
        FShare(std::max<size_t>(1, bytes / 2)),
        FUnproven(std::min(bytes, std::max<size_t>({1, bytes / 8, unprovenBody}))),
        FWaitSeconds(std::max(0, waitSeconds)) {}

  // One call's holding, given back when its answer is out.
  class THold {
  public:
    explicit THold(TBodyBudget &budget) : FBudget(budget) {}
    ~THold() { FBudget.Give(FBody + FAnswer, FAccount, FAnswer, FProven ? 0 : FBody); }
    THold(const THold &) = delete;
    THold &operator=(const THold &) = delete;
    // Raises what the body holds to total bytes, waiting for room; false when none came,
    // or once gaveWay() tells that its connection has given way to a newcomer.
    bool Grow(size_t total, const std::function<bool()> &gaveWay) {
      if (total <= FBody) return true;
      if (!FBudget.Take(total - FBody, {}, !FProven, gaveWay)) return false;
      FBody = total;
      return true;
    }
    size_t Body() const { return FBody; }
    // The body's caller is proven: what it holds no longer counts among the unproven's.
    void Prove() {
      if (FProven) return;
      FProven = true;
      FBudget.Give(0, {}, 0, FBody);
    }
    // Room for bytes of payload the answer carries, counted in the account's share too
    // (one past the share counts as the share, so that it can go alone); false when none
    // came.
    bool Answer(size_t bytes, const std::string &account) {
      if (!FAccount.empty() && FAccount != account) return false;
      bytes = std::min(bytes, FBudget.FShare);
      if (!FBudget.Take(bytes, account, false)) return false;
      FAccount = account;
      FAnswer += bytes;
      return true;
    }

  private:
    TBodyBudget &FBudget;
    size_t FBody = 0, FAnswer = 0;
    bool FProven = false;
    std::string FAccount;
  };

  // Wakes every call waiting for room, so that those whose connections have given way
  // meanwhile go at once.
  void Wake() {
    { std::lock_guard<std::mutex> guard(FLock); }
    FRoom.notify_all();
  }

private:
  bool Take(size_t n, const std::string &account, bool unproven, const std::function<bool()> &gaveWay = {}) {
    std::unique_lock<std::mutex> guard(FLock);
    const auto room = [&] {
      return FHeld + n <= FBytes && (!unproven || FUnprovenHeld + n <= FUnproven) &&
             (account.empty() || FByAccount[account] + n <= FShare);
    };
    const auto gone = [&] { return gaveWay && gaveWay(); };
    const bool taken =
        FRoom.wait_for(guard, std::chrono::seconds(FWaitSeconds), [&] { return gone() || room(); }) && !gone();
    if (!account.empty() && FByAccount[account] == 0) FByAccount.erase(account);
    if (!taken) return false;
    FHeld += n;
    if (unproven) FUnprovenHeld += n;
    if (!account.empty()) FByAccount[account] += n;
    return true;
  }
  // Gives back n bytes, of them accountBytes of the account's and unprovenBytes of the
  // unproven's (which may be given back from that count alone).
  void Give(size_t n, const std::string &account, size_t accountBytes, size_t unprovenBytes) {
    if (n == 0 && unprovenBytes == 0) return;
    {
      std::lock_guard<std::mutex> guard(FLock);
      FHeld -= n;
      FUnprovenHeld -= unprovenBytes;
      if (accountBytes > 0 && (FByAccount[account] -= accountBytes) == 0) FByAccount.erase(account);
    }
    FRoom.notify_all();
  }

  const size_t FBytes, FShare, FUnproven;
  const int FWaitSeconds;
  std::mutex FLock;
  std::condition_variable FRoom;
  size_t FHeld = 0, FUnprovenHeld = 0;
  std::map<std::string, size_t> FByAccount;
};

// The first part of every body, held with its connection: an upload's envelope comes
// within it. A connection gathers as much beside its head before it is served.
constexpr size_t KFreeBody = 64 * 1024;
// Of the budget, a body holds at most this much more than it has received.
constexpr size_t KBodyHoldStep = 256 * 1024;

// What a body's caller is found to be once its body tells it (an upload's envelope has
// come) or would pass its first part: the most bytes the body may then bring, or none when
// the call has been answered or its connection gave way (the stream ends).
using TVouch = std::function<std::optional<size_t>()>;
// Whether the body so far tells who its caller is.
using TJudgeable = std::function<bool(const std::string &body)>;

void RefuseBusy(TConnectionStream &stream) {
  stream.Refuse(503, "Service Unavailable", u"服务正忙：同时上传的数据过多，请稍后再试。"_s);
}

// Reads a request's body as it is framed, refusing (and so ending the connection on)
// any framing error: what follows a body read short or long would be taken for the
// next request. A chunked body is read as RFC 9112 frames it, trailer fields included
// (and then dropped), and reserved as it grows.
class TBodyReader {
public:
  // hold: the body's reservation; nullptr for one already held in memory. vouch: asked
  // once, as soon as judgeable says the body tells its caller, and at the latest before
  // the body passes its first part.
  TBodyReader(TConnectionStream &stream, TBodyBudget::THold *hold, size_t maxBody, std::string &body, TVouch vouch,
              TJudgeable judgeable)
      : FStream(stream),
        FHold(hold),
        FMaxBody(maxBody),
        FBody(body),
        FVouch(std::move(vouch)),
        FJudgeable(std::move(judgeable)) {}

  bool Length(size_t length) { return Data(length); }

  bool Chunked() {
    for (;;) {
      std::string line;
      if (!Line(line)) return false;
      size_t i = 0, size = 0;
      for (int v; i < line.size() && (v = HexValue(line[i])) >= 0; ++i) {
        if (size > (FMaxBody >> 4)) return TooLarge();
        size = size * 16 + static_cast<size_t>(v);
      }
      const size_t rest = line.find_first_not_of(" \t", i);
      if (i == 0 || (rest != std::string::npos && line[rest] != ';')) return Framing(u"块长度须为十六进制数"_s);
      if (size == 0) break;
      if (size > FMaxBody - FBody.size()) return TooLarge();
      char end[2];
      if (!Data(size) || !Exactly(end, 2)) return false;
      if (end[0] != '\r' || end[1] != '\n') return Framing(u"块数据比声明的长度长，或其后缺少 CRLF"_s);
    }
    // The trailer: field lines up to an empty line.
    for (int fields = 0;; ++fields) {
      std::string line;
      if (!Line(line)) return false;
      if (line.empty()) return true;
      if (fields == KMaxTrailerFields || line.find(':') == std::string::npos || line[0] == ' ' || line[0] == '\t' ||
          line[0] == ':')
        return Framing(u"尾部字段格式不正确"_s);
    }
  }

private:
  static constexpr size_t KMaxLine = 4096;
  static constexpr int KMaxTrailerFields = 32;

  static int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  bool Framing(const QString &what) {
    FStream.Refuse(400, "Bad Request", u"请求体的分块编码（chunked）格式不正确：%1。请求未被处理，连接已关闭。"_s.arg(what));
    return false;
  }
  bool TooLarge() {
    FStream.Refuse(413, "Payload Too Large", u"请求体超过 %1 字节的上限，请求未被处理。"_s.arg(FMaxBody));
    return false;
  }

  // Room for total bytes of body. What is allocated grows in steps, so that many small
  // chunks are not copied again and again; it costs memory only as it is filled.
  void Reserve(size_t total) {
    if (total > FBody.capacity())
      FBody.reserve(std::min(FMaxBody, std::max(total, FBody.capacity() + FBody.capacity() / 2)));
  }

  // Reads n bytes of body, holding of the budget, past the body's first part, what has
  // come and a step more.
  bool Data(size_t n) {
    const size_t end = FBody.size() + n;
    char buf[16 * 1024];
    while (n > 0) {
      size_t want = std::min(n, sizeof buf);
      if (FHold && !FVouched) {
        if (FJudgeable(FBody)) {
          if (!Vouch(end)) return false;
        } else if (FBody.size() < KFreeBody) {
          // The caller is judged from the first part at most.
          want = std::min(want, KFreeBody - FBody.size());
        }
      }
      if (FHold && FBody.size() + want > KFreeBody + FHold->Body()) {
        if (!FVouched && !Vouch(end)) return false;
        if (!FHold->Grow(std::min(end, FBody.size() + KBodyHoldStep) - KFreeBody,
                         [this] { return FStream.GaveWay(); })) {
          RefuseBusy(FStream);
          return false;
        }
      }
      Reserve(FHold ? std::min(end, KFreeBody + FHold->Body()) : end);
      const ssize_t got = FStream.read(buf, want);
      if (got <= 0) return Cut();
      FBody.append(buf, static_cast<size_t>(got));
      n -= static_cast<size_t>(got);
    }
    return true;
  }

  // Asks who the caller is, for a body that will end at end; false when the call was
  // answered or may not bring that much.
  bool Vouch(size_t end) {
    FVouched = true;
    const std::optional<size_t> most = FVouch();
    if (!most) return false;
    FMaxBody = std::min(FMaxBody, *most);
    return end <= FMaxBody || TooLarge();
  }

  bool Exactly(char *to, size_t n) {
    for (size_t done = 0; done < n;) {
      const ssize_t got = FStream.read(to + done, n - done);
      if (got <= 0) return Cut();
      done += static_cast<size_t>(got);
    }
    return true;
  }

  // A line without its CRLF; one ending in a bare LF, or too long, is refused.
  bool Line(std::string &line) {
    for (char c;;) {
      if (!Exactly(&c, 1)) return false;
      if (c == '\n') {
        if (line.empty() || line.back() != '\r') return Framing(u"行须以 CRLF 结尾"_s);
        line.pop_back();
        return true;
      }
      if (line.size() == KMaxLine) return Framing(u"行过长"_s);
      line += c;
    }
  }

  // The body ended early. The stream has answered when a limit cut it; a client that
  // sent its end before the body's is told so.
  bool Cut() {
    FStream.Refuse(400, "Bad Request", u"请求体不完整，请求未被处理。"_s);
    return false;
  }

  TConnectionStream &FStream;
  TBodyBudget::THold *FHold;
  size_t FMaxBody;
  std::string &FBody;
  TVouch FVouch;
  TJudgeable FJudgeable;
  bool FVouched = false;
};

// The holding of the call being served on this thread, while it is served.
thread_local TBodyBudget::THold *tHold = nullptr;

// The HTTP library's request parsing, routing and answering, run on the connections the
// listener holds. Once the headers are in, the request is checked, room for its body
// reserved, "100 Continue" answered and the body read here; the library then finds it
// read and reads nothing more.
class TRequestEngine : public httplib::Server {
public:
  // Who sends an upload, judged from the first part of its body.
  using TUploadVoucher = std::function<TUploadVouch(const httplib::Request &, const std::string &start)>;
  TRequestEngine(size_t payloadBody, const THttpLimits &limits, TUploadVoucher voucher)
      : FPayloadBody(payloadBody),
        FLightBody(static_cast<size_t>(std::max(0, limits.LightBodyBytes))),
        // At least the largest body.
        FBudget(std::max(static_cast<size_t>(std::max(0, limits.BodyBytes)), std::max(payloadBody, FLightBody)),
                FLightBody, limits.PayloadWaitSeconds),
        FVoucher(std::move(voucher)) {}
  bool Process(TConnectionStream &stream, bool last, bool &closed) {
    TBodyBudget::THold hold(FBudget);  // given back once the answer is out
    tHold = &hold;
    struct TEnd {
      ~TEnd() { tHold = nullptr; }
    } end;
    // Every answer goes out whole, as HTTP lets a server answer a request for byte ranges
    // (200), and no client of the service asks for them. The library would serve any list
    // of ranges, repeats and overlaps included (an answer many times its size, held to the
    // minimum rate for hours), and parses the field with a backtracking pattern that takes
    // a few MB of a worker's stack and many times the work of a small answer: it never
    // sees the field.
    if (!stream.ScreenHead("Range")) return false;
    return process_request(stream, last, closed, [&](httplib::Request &req) {
      ServeWhole(req);
      AcceptGzipAtMost(req);
      ReadRequestBody(req, stream, hold);
    });
  }
  // Room for bytes of a stored payload that the answer of the call being served on this
  // thread carries, counted in the account's share.
  static bool HoldAnswer(qint64 bytes, const std::string &account) {
    return bytes <= 0 || (tHold && tHold->Answer(static_cast<size_t>(bytes), account));
  }
  // A connection has given way: its thread, should it wait for room in the budget, goes.
  void WakeBodies() { FBudget.Wake(); }

private:
  void ReadRequestBody(httplib::Request &req, TConnectionStream &stream, TBodyBudget::THold &hold) {
    const TCallRule rule = RuleFor(req, FPayloadBody, FLightBody);
    qint64 length = 0;
    bool chunked = false;
    if (RefuseByHeaders(req, rule, stream, length, chunked)) return;
    // A body that came with its head is held already, within what the listener gathers;
    // the first part of one that comes as it is sent is held with its connection, so the
    // client is told to send at once.
    TBodyBudget::THold *reserve = stream.Whole() ? nullptr : &hold;
    const auto [expect, none] = req.headers.equal_range("Expect");
    if (expect != none && QByteArray::fromStdString(expect->second).trimmed().toLower() == "100-continue") {
      static constexpr char KContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
      stream.write(KContinue, sizeof KContinue - 1);
    }
    stream.HeadersRead(rule.MaxBody);
    // Past its envelope, an upload goes on only for a proven caller whose task may take
    // it; any other body is held to what a call carrying no task may bring. While its
    // caller is being proven (a password's hash may take a while) or once it is, its
    // connection does not give way to a newcomer.
    const TVouch vouch = [&]() -> std::optional<size_t> {
      if (!rule.Upload) return FLightBody;
      if (!stream.CallerProven(true)) return std::nullopt;
      const TUploadVouch v = FVoucher(req, req.body);
      switch (v.Kind) {
        case TUploadVouch::Proven: hold.Prove(); return rule.MaxBody;
        case TUploadVouch::Unproven:
          if (!stream.CallerProven(false)) return std::nullopt;
          return FLightBody;
        case TUploadVouch::Answered: break;
      }
      stream.Answer(v.Answer.Status, v.Answer.ContentType, v.Answer.Body);
      return std::nullopt;
    };
    // An upload framed as the program frames it is judged once its envelope, the first
    // part, has come; any other body at once, from its head.
    const QByteArray contentType = QByteArray::fromStdString(req.get_header_value("Content-Type"));
    const bool framed = rule.Upload && MimeMediaType(contentType) == "multipart/related";
    TMultipartRootWatch root(framed ? contentType : QByteArray());
    TBodyReader reader(stream, reserve, rule.MaxBody, req.body, vouch,
                       [&](const std::string &body) { return root.Came(body); });
    if (chunked ? !reader.Chunked() : !reader.Length(static_cast<size_t>(length))) return;
    if (!stream.BodyRead()) return;
    // The body is read: the library must find none left.
    for (const char *field : {"Expect", "Transfer-Encoding", "Content-Length"}) req.headers.erase(field);
    req.headers.emplace("Content-Length", "0");
  }

  const size_t FPayloadBody, FLightBody;  // a request body's bytes as sent
  TBodyBudget FBudget;
  const TUploadVoucher FVoucher;
};

}  // namespace http_server

struct TSoapHttpServer::TImpl {
  TImpl(TLocalService &service, THttpLimits limits)
      : Service(service),
        Engine(static_cast<size_t>(MaxRequestBodyBytes(service.Options())), limits,
               [&service](const httplib::Request &req, const std::string &start) {
                 return service.VouchForUpload(
                     QByteArray::fromStdString(req.get_header_value("Content-Type")),
                     QByteArray::fromStdString(req.get_header_value("SOAPAction")),
                     QByteArray::fromRawData(start.data(), static_cast<qsizetype>(start.size())),
                     QString::fromStdString(req.remote_addr));
               }),
        Listener(limits),
        // The payloads' copies are freed when a turn ends, but the allocator keeps the
        // room for the next ones; it goes back to the system once no such call runs.
        Turns(std::max(1, limits.PayloadCalls), std::max(1, limits.PayloadCalls),
              std::max(0, limits.PayloadWaitSeconds) * 1000, [] { malloc_trim(0); }) {}
  // Lets a payload call of the account from peer go on: room for the payload its answer
  // carries, then a turn shared fairly by accounts and addresses.
  std::shared_ptr<const void> Admit(const QString &account, const QString &peer, qint64 bytes, QString &busy) {
    if (!http_server::TRequestEngine::HoldAnswer(bytes, account.toStdString())) {
      busy = u"服务正忙：同时传送的任务数据过多，请稍后再试。"_s;
      return nullptr;
    }
    TFairTurns::TTurn turn = Turns.Take({"account " + account.toStdString(), "address " + peer.toStdString()});
    if (!turn) {
      busy = u"服务正忙：同时传送任务数据的请求过多，请稍后再试。"_s;
      return nullptr;
    }
    if (WatchTurns) WatchTurns();
    return turn;
  }
  TLocalService &Service;
  http_server::TRequestEngine Engine;
  THttpListener Listener;
  TFairTurns Turns;
  std::function<void()> WatchTurns;
  QString Host;
  int Port = -1;
};

bool IsLoopbackHost(const QString &host) {
  if (host.compare(u"localhost"_s, Qt::CaseInsensitive) == 0) return true;
  QString h = host;
  if (h.startsWith(u'[') && h.endsWith(u']')) h = h.mid(1, h.size() - 2);
  const QHostAddress a(h);
  return !a.isNull() && a.isLoopback();
}

TSoapHttpServer::TSoapHttpServer(TLocalService &service, THttpLimits limits)
    : FImpl(std::make_unique<TImpl>(service, limits)) {
  // Buffers the size of a payload get mappings of their own, given back when freed. By
  // default the allocator raises this threshold to the largest buffer freed, and then
  // keeps such buffers in the serving threads' own arenas, whose free room trimming
  // does not give back: one payload's copies stayed resident per worker that sent one.
  mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
  httplib::Server &s = FImpl->Engine;
  TImpl *impl = FImpl.get();
  s.Post(QString::fromUtf16(isr::KSoapPath).toStdString(), [impl](const httplib::Request &req, httplib::Response &res) {
    const std::string &ct = req.get_header_value("Content-Type");
    const std::string &action = req.get_header_value("SOAPAction");
    // The body is read, not copied: it may be the largest thing the call holds.
    TSoapExchange x = impl->Service.HandleSoap(
        QByteArray::fromStdString(ct), QByteArray::fromStdString(action),
        QByteArray::fromRawData(req.body.data(), static_cast<qsizetype>(req.body.size())),
        QString::fromStdString(req.remote_addr),
        [impl](const QString &account, const QString &peer, qint64 bytes, QString &busy) {
          return impl->Admit(account, peer, bytes, busy);
        });
    res.status = x.Status;
    if (x.Status == 503) res.set_header("Retry-After", "5");
    // Copied once, and the service's copy let go of, so that an answer being sent costs
    // its bytes once.
    res.set_content(x.Body.constData(), static_cast<size_t>(x.Body.size()), x.ContentType.toStdString());
    x.Body = {};
  });
  s.Get(QString::fromUtf16(isr::KWsdlPath).toStdString(), [impl](const httplib::Request &, httplib::Response &res) {
    res.set_content(impl->Service.Wsdl().toStdString(), "text/xml; charset=utf-8");
  });
  s.Get("/welcome.mht", [](const httplib::Request &, httplib::Response &res) {
    res.set_content(TLocalService::WelcomePage().toStdString(), "message/rfc822");
  });
}

TSoapHttpServer::~TSoapHttpServer() { Stop(); }

bool TSoapHttpServer::Bind(const QString &host, int port, QString &error) {
  if (!IsLoopbackHost(host)) {
    error = u"只能在本机回环地址上提供服务（如 127.0.0.1），“%1”不是回环地址。"_s.arg(host);
    return false;
  }
  if (port < 0 || port > 65535) {
    error = u"端口 %1 不在 0 到 65535 之间。"_s.arg(port);
    return false;
  }
  QString h = host.compare(u"localhost"_s, Qt::CaseInsensitive) == 0 ? u"127.0.0.1"_s : host;
  if (h.startsWith(u'[') && h.endsWith(u']')) h = h.mid(1, h.size() - 2);
  if (!FImpl->Listener.Bind(h.toStdString(), port, error)) return false;
  FImpl->Host = h.contains(u':') ? u"[%1]"_s.arg(h) : h;
  FImpl->Port = FImpl->Listener.Port();
  FImpl->Service.SetPublicRoot(Root());
  return true;
}

int TSoapHttpServer::Port() const { return FImpl->Port; }

QString TSoapHttpServer::Root() const { return u"http://%1:%2"_s.arg(FImpl->Host).arg(FImpl->Port); }

bool TSoapHttpServer::Serve() {
  http_server::TRequestEngine &engine = FImpl->Engine;
  FImpl->Listener.OnGaveWay([&engine] { engine.WakeBodies(); });
  return FImpl->Listener.Serve([&engine](TConnectionStream &stream, int n) {
    // While every place is taken, no connection keeps its place from one request to the
    // next: newcomers wait for it.
    const bool last = n >= http_server::KRequestsPerConnection || !stream.MayKeep();
    bool closed = false;
    return stream.BeginRequest() && engine.Process(stream, last, closed) && !closed && !last;
  });
}

void TSoapHttpServer::WatchPayloadTurns(std::function<void()> watch) { FImpl->WatchTurns = std::move(watch); }

void TSoapHttpServer::Stop() {
  if (FImpl) FImpl->Listener.Stop();
}
