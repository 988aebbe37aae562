#pragma once
// Accepting and holding the local service's HTTP connections. The HTTP library parses
// requests and writes answers; how long a connection may take, how many one client
// address may hold and how many are served at once are decided here, so that slow or
// idle clients cannot hold the service. The listener itself gathers each request's head,
// and a small body with it, from all its connections at once, and hands a connection to
// a worker only once its request is in whole. A body that does not come with its head is
// read as it comes on a thread of the connection's own, so that slow senders hold no
// worker, and then waits for a worker like any call; some workers are kept for the
// requests that came whole. Reading has a stall limit and a minimum rate past a short
// grace, writing the rate alone (without a rate, deadlines), and the head a deadline;
// each client address holds a bounded number of connections, and the listen backlog
// takes a crowd connecting at once. When every place is taken, a connection whose request
// proves no caller (a newcomer waiting at its address's share among them) gives way to a
// newcomer once past its grace (THttpListener::Admit), and ends at once, whatever it
// waits for; and no connection is kept from one request to the next. An answer keeps its
// worker and its place no longer than the grace and its own bytes at the minimum rate
// allow (TAnswerProgress). A connection's next request is taken only once its client has
// taken the answer before, so that a client that asks much and reads nothing has one
// answer in the service's hands, which the minimum rate ends. A request's head and body
// have size limits, and a connection ends cleanly.
#include <QString>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <httplib.h>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "service/http_server.h"

// How far a client has taken an answer: by what of it the system still holds
// unacknowledged. Bytes of an earlier answer still queued when this one began count as
// this one's, as they go out in its time. Each answer has a clock of its own: past the
// grace from its start, its client takes it at the minimum rate, whoever holds it (a worker
// writing it or the listener) and however many places are taken; what a client's system
// took of earlier answers buys no time for later ones.
struct TAnswerProgress {
  qint64 Start = 0;  // 0: no answer was written
  qint64 LastTaken = 0;
  size_t Bytes = 0;  // handed to the system since Start, with what was still unsent then
  size_t Taken = 0;  // of those, taken by the client
  // A new answer begins on the socket.
  void Begin(int fd, qint64 now);
  void Look(int fd, qint64 now);
  // By when the client must have taken more: by the minimum rate (without one, the
  // answer deadline and the stall limit). With a rate, never later than the grace and the
  // answer's own bytes at the rate from its start.
  qint64 Limit(const THttpLimits &limits) const;
};

// An admitted connection as the HTTP library reads and writes one request on it, with
// the deadlines, minimum rate and size limits of the request being read and the
// deadline and minimum rate of the answer being written.
class TConnectionStream : public httplib::Stream {
public:
  // readAhead: the bytes of the request (and any after it) read already. whole: they hold
  // all of the request, so reading it never waits for the client.
  TConnectionStream(int fd, std::string peer, int peerPort, const THttpLimits &limits, std::string readAhead = {},
                    bool whole = false);

  // Starts the header deadline and limits of a request. False when the connection
  // cannot carry another request.
  bool BeginRequest();
  // Called once the body of a request that came as it was sent is read.
  void OnBodyRead(std::function<void()> f) { FOnBodyRead = std::move(f); }
  // For a connection whose body comes as it is sent: gaveWay is set once it has given way
  // to a newcomer, after which it reads and writes nothing; yields(b) tells the listener
  // whether it may give way (its request proves no caller, and nothing is being
  // answered), and answers false once it has given way.
  void Seat(const std::atomic<bool> *gaveWay, std::function<bool(bool)> yields) {
    FGaveWay = gaveWay;
    FYields = std::move(yields);
  }
  // The connection gave way to a newcomer: nothing more is read or written, and whatever
  // its thread waits for it waits for no longer.
  bool GaveWay() const { return FGaveWay && FGaveWay->load(); }
  // The request's caller is being proven (true) or proves none (false); false when the
  // connection has given way meanwhile and ends.
  bool CallerProven(bool proven) { return !FYields || FYields(!proven); }
  // crowded() tells whether every place is taken: the connection is then not kept past
  // its answer, so that newcomers find room.
  void OnCrowded(std::function<bool()> crowded) { FCrowded = std::move(crowded); }
  bool MayKeep() const { return !Crowded(); }
  // The last answer written, which its client may still be taking.
  const TAnswerProgress &Answer() const { return FAnswer; }
  // The headers are read and accepted: the body's rate (or deadline) starts, and the body
  // may bring at most maxBody bytes as sent (any chunk framing included).
  void HeadersRead(size_t maxBody);
  // The request's body is read to its end as framed, so that the next request starts
  // where it ends; a body read as it came then waits for a worker. False when the
  // connection gave way before: the request is not served.
  bool BodyRead();
  // Whether the request came whole with its head, read from memory.
  bool Whole() const { return FWhole; }
  // Looks at the head of the request about to be read, before the HTTP library parses it,
  // line by line as the library reads it: refuses (400) a head with a line that does not
  // end in CRLF, and removes the fields named dropped (any case), which still count
  // against the head's limits. False when refused. The listener hands over a request with
  // its head in whole; of one that is not, the complete lines are seen.
  bool ScreenHead(std::string_view dropped);
  // Answers the request being read at once with status and a plain text, and ends the
  // connection: nothing more is read from it, and what the library would still write
  // is dropped.
  void Refuse(int status, const char *reason, const QString &text);
  // The same with an answer of the service's own, before the request's body is in.
  void Answer(int status, const QByteArray &contentType, const QByteArray &body);
  // After a request: whether the connection may carry the next one (its body was read
  // as framed), and the bytes read past the request.
  bool Reusable() const { return FBodyRead && !FReadEnded && !FEnded; }
  std::string TakeReadAhead();
  // The connection ends after an answer to a client that may still be sending
  // (pipelined requests, a refused body): closing at once would reset it and lose the
  // answer. A client that stopped sending or missed a deadline is not waited for.
  bool EndsAfterAnswer() const { return FAnswered && !FReadEnded; }
  // An answer was cut short: its reader fell behind, or went.
  bool AnswerCut() const { return FCut; }

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char *ptr, size_t size) override;
  ssize_t write(const char *ptr, size_t size) override;
  void get_remote_ip_and_port(std::string &ip, int &port) const override;
  void get_local_ip_and_port(std::string &ip, int &port) const override;
  int socket() const override { return FFd; }

private:
  enum class TPart { Head, Body };
  // Waits until the socket is ready for events, no longer than the stall limit and than
  // deadline (steady-clock milliseconds; 0: none).
  bool Wait(short events, qint64 deadline) const;
  // Waits until the socket takes more of an answer. A client reading steadily frees the
  // send buffer bit by bit, which may not make it writable for long, so what it took
  // is what counts: false when it fell below the rate (without one: took nothing for the
  // stall limit, or missed the deadline).
  bool WaitToWrite();
  // How long the part being read may take.
  qint64 ReadDeadline() const;
  // Writes an answer that ends the connection, and ends it.
  void End(int status, const char *reason, const QByteArray &contentType, const QByteArray &body);
  // How many of size bytes the library may take now from the part being read; 0 after
  // refusing the request for going past a limit.
  size_t Allowed(size_t size);
  void Count(const char *data, size_t n);
  bool Crowded() const { return FCrowded && FCrowded(); }
  // By when the client must have taken more of the answer being written.
  qint64 AnswerLimit() const { return FAnswer.Limit(FLimits); }

  int FFd;
  std::string FPeer;
  int FPeerPort;
  const THttpLimits &FLimits;
  // The request's deadline bounds how long a client takes to ask; the answer's limits
  // how long it takes to read, and start with the first write after a read, so that a
  // slow call does not count against them. 0: none (the minimum rate rules).
  qint64 FReadDeadline = 0;
  TAnswerProgress FAnswer;
  std::function<void()> FOnBodyRead;
  const std::atomic<bool> *FGaveWay = nullptr;
  std::function<bool(bool)> FYields;
  std::function<bool()> FCrowded;
  const bool FWhole;
  TPart FPart = TPart::Head;
  qint64 FPartStart = 0;
  size_t FPartBytes = 0;  // taken by the library from the part being read
  int FHeadLines = 0;     // line ends taken from the head
  size_t FMaxBody = 0;
  bool FAnswering = false;  // the last thing done was writing
  bool FAnswered = false;   // ... an answer, and all of it so far went out
  bool FReadEnded = false;  // a read timed out, failed or met the end: no further request
  bool FEnded = false;      // refused, or an answer was cut short: nothing more is read or written
  bool FBodyRead = false;
  bool FCut = false;
  std::vector<char> FBuffer;
  size_t FBegin = 0, FEnd = 0;  // the unread part of FBuffer
};

class THttpListener {
public:
  // Serves one request of a connection, the n-th it carries; false when the connection
  // is to end after it.
  using TServe = std::function<bool(TConnectionStream &, int n)>;

  explicit THttpListener(THttpLimits limits);
  ~THttpListener();
  THttpListener(const THttpListener &) = delete;
  THttpListener &operator=(const THttpListener &) = delete;

  // Binds a numeric address (port 0: any free one) and listens. False with a message.
  bool Bind(const std::string &host, int port, QString &error);
  int Port() const { return FPort; }
  // Accepts until Stop, serving each admitted connection's requests with serve on the
  // workers; returns once every worker has ended. False when accepting failed.
  bool Serve(const TServe &serve);
  void Stop();
  // Called on the listening thread once a connection whose body is read on a thread of its
  // own has given way, so that what that thread waits for outside the listener (room for
  // the body) wakes it, and it ends at once, its socket closed. Set before Serve.
  void OnGaveWay(std::function<void()> wake) { FOnGaveWay = std::move(wake); }

private:
  // A connection outside a worker: gathering its next request, waiting for a worker, or,
  // ended after an answer, reading away what the client still sends.
  struct TConn {
    int Fd = -1;
    std::string Peer;
    int PeerPort = 0;
    // Its number in the order the connections were accepted: of two accepted within the
    // same moment, the first accepted is the longest connected.
    quint64 Accepted = 0;
    std::string Buffer;  // the request's bytes read so far
    int Served = 0;      // requests it has carried
    bool Draining = false;
    bool PeerDone = false;  // the client sent its end
    qint64 Since = 0;       // waiting began: its request could begin, and its grace runs, from here
    qint64 FirstByte = 0, LastByte = 0, HeadDone = 0;
    size_t HeadEnd = 0;  // where the head ends in Buffer; 0: not in yet
    // Once the head is in: its body comes once a worker reads it ("100 Continue", chunks),
    // or else its declared length (-1: none, -2: in doubt).
    bool BodyStreams = false;
    qint64 BodyLength = -1;
    size_t Scanned = 0;  // Buffer searched for the head's end so far
    bool BareLineFeed = false;  // ... and found a line of its head ending in a bare LF
    // Its address was at its share when it came, while a worker held one of the address's
    // connections: it is not served, nor counted for the address, until there is room.
    bool WaitsForRoom = false;
    qint64 OthersBack = 0;  // ... since when none of the address's others is on its way to end
    // The answer last written is still going out: the next request waits until its client
    // has taken it, and the connection gives way to no newcomer meanwhile.
    bool AnswerOut = false;
    TAnswerProgress Answer;
    bool Paced = false;  // the system tells when little of an answer is left unsent
  };
  // A connection whose body is read as it comes, on a thread of its own. While its request
  // proves no caller it may give way to a newcomer: the listener then counts it no more,
  // sets GaveWay and shuts its reading down, and its thread tells its client the service
  // is busy.
  struct TSeat {
    int Fd = -1;
    std::string Peer;
    quint64 Accepted = 0;  // as its TConn's
    qint64 Since = 0;
    bool Yields = true;               // guarded by FLock
    std::atomic<bool> GaveWay{false};
  };
  using TSeatAt = std::list<TSeat>::iterator;
  // Where a newcomer finds room when every place is taken: a held connection or a seat
  // that gives way now, or else, when some would past their grace, the moment the first
  // of them will (0: none ever would; the newcomer is refused).
  struct TRoom {
    TConn *Held = nullptr;
    TSeat *Seat = nullptr;
    qint64 Later = 0;
  };
  enum class TReady { Not, Whole, Streaming };
  // Reads what arrived; false when the connection is over.
  bool Gather(TConn &c, qint64 now);
  // Whether the answer last written has been taken by its client (or none is going out);
  // its next request may then begin.
  bool AnswerTaken(TConn &c, qint64 now);
  // What the listener waits for on a held connection.
  short Events(const TConn &c) const;
  // The most a held connection gathers: a head, and once it is in, a small body or the
  // first part of a larger one.
  size_t GatherCap(const TConn &c) const;
  TReady Ready(TConn &c, qint64 now) const;
  // When the listener next looks at a held connection, and ends it if nothing moved.
  qint64 Deadline(const TConn &c, qint64 now) const;
  // Hands the held connections that are ready to the workers, or to a thread of their
  // own, and ends those past their deadline. True when a newcomer waiting for room is to
  // be looked at again: a connection looked at after it ended, or its answer was taken.
  bool Settle(std::vector<TConn> &held, qint64 now, const TServe &serve);
  void Admit(int fd, std::vector<TConn> &held, qint64 now);
  // Call with FLock held, when every place is taken.
  TRoom FindRoom(std::vector<TConn> &held, qint64 now);
  // The seat gives way: it is counted no more. Call with FLock held.
  void GiveWay(TSeat &seat);
  // Whether newcomers are to wait in the system's queue, and until when (0: they are
  // taken now, to be admitted or refused).
  qint64 NewcomersWait(std::vector<TConn> &held, qint64 now);
  // Whether the address holds fewer connections than its share. Call with FLock held.
  bool HasRoom(const std::string &peer) const;
  // Moves the connections the workers have given back into held.
  void TakeBack(std::vector<TConn> &held);
  // Ends the connections of the address whose clients have closed them since the listener
  // last looked (those the workers have given back since among them), so that they no
  // longer count against it.
  void LookAfterPeer(const std::string &peer, std::vector<TConn> &held, qint64 now);
  void Work(const TServe &serve);
  // Serves requests of a connection until it ends or is given back to the listener.
  // whole: its request is in; otherwise its body is read here, and it then waits for a
  // worker's place.
  void Handle(TConn c, bool whole, const TServe &serve, std::optional<TSeatAt> seat = {});
  // Ends a connection; busy: it makes room for another, and is told so; abort: its reader
  // fell behind, and what the system still holds for it is dropped.
  void Close(TConn &c, bool busy = false, bool abort = false);
  // Of held connections, for each address those with no answer going out to its client.
  std::map<std::string, int> SettledByPeer(const std::vector<TConn> &held) const;
  // Every place is taken.
  bool Crowded() const { return FOpen.load() >= std::max(1, FLimits.Connections); }

  THttpLimits FLimits;
  std::function<void()> FOnGaveWay;
  int FListenFd = -1;
  int FWakeFds[2] = {-1, -1};  // written to end the accept wait: by Stop, or a worker giving back a connection
  int FPort = -1;
  std::atomic<bool> FStopping{false};
  quint64 FAccepted = 0;  // connections accepted so far; the listening thread's own

  std::mutex FLock;  // guards everything below
  std::condition_variable FJobReady;     // also: a worker's place came free, a reading thread ended
  std::deque<TConn> FWhole;              // waiting for a worker
  std::vector<TConn> FBack;              // given back by the workers, for the next request or to end
  int FBusy = 0;                         // calls being handled, at most Workers
  int FStreamingBusy = 0;                // ... of them, calls whose body came as it was sent
  int FReading = 0;                      // threads reading bodies as they come
  std::map<std::string, int> FByPeer;    // connections held in any stage, per address
  std::set<int> FActive;                 // sockets being served, shut down by Stop
  std::list<TSeat> FSeats;               // connections whose bodies are read as they come
  std::atomic<int> FOpen{0};             // connections held in any stage
};
