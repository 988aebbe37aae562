#!/usr/bin/env python3
"""Floods a zo-service on this machine with the kinds of calls that cost a service its
memory, its cores, its database or its users' codes, or cut honest slow clients, and
reports the service's peak resident memory (VmHWM), what the flood's calls were
answered, and how long a bystander's light calls waited meanwhile. Each flood runs
against a fresh service over a fresh data folder, so the peak is that flood's.

    service_flood.py ZO_SERVICE TASK.json [FLOOD ...] [-- SERVICE SETTINGS ...]

FLOOD is one of: ipcity, light, newinst, slow-idle, slow-body, slow-answer, copy,
copy-real, hashes, outbox, owner, guessers, strangers, table-heads, table-strangers,
every-op, slow-readers, slow-declared, slow-steps, parallel-loads, big-uploads,
heavy-uploads, pipelined, keepalive, taken-early, stop-reading, gave-way, ranged,
long-brand, brotli, wide-envelope, boundary, boundary-streamed, made-up-keys (all by
default).
guessers, strangers, table-heads, table-strangers, slow-readers, slow-declared,
parallel-loads, big-uploads, heavy-uploads, pipelined, keepalive, taken-early, stop-reading,
gave-way, ranged, long-brand, brotli, wide-envelope, boundary and boundary-streamed report
what they cost an honest user, who calls every two seconds: a task list, a small save, a
200 KB save and a small load (and, against strangers, the table crowds and pipelined, a load
of a 10 MB task; against the table crowds and pipelined, a 5 MB save too; against ranged,
long-brand, brotli, wide-envelope and the boundary crowds, a login first). The table
crowds, pipelined and keepalive keep more connections open than --connections allows, each
from an address of its own, reopening each one the service ends (pipelined: opening new
ones every 30 s). pipelined
asks for the WSDL many times in one write on each and reads nothing; it also reports the
peak of the bytes queued unsent on the service's connections (tx_queue in /proc/net/tcp,
sampled every half second), the service's cores meanwhile, and how many answers an honest
client that pipelines and reads slowly got. keepalive always has its next request begun on
each kept-alive connection. taken-early opens 511 connections, 16 from each of 32 addresses
of its own, an address's at a time, and asks for the WSDL 100 times in one write on each,
taking the first 20 answers on half of them and reading nothing on the rest, reopening
none; while newcomers from one of its addresses ask again and again, it reports when the
service ended its connections and the service's cores. stop-reading opens 64 connections, 16
from each of 4 addresses of its own, each with a 2 KB receive buffer, and asks for the WSDL
100 times in one write on each, reading the first 19 answers as fast as they come and all but
8,000 B of the 20th, then nothing; it reports when the service ended them. gave-way keeps
1,500 connections from addresses of their own, each a light call declaring 500,000 bytes
with "Expect: 100-continue", sending 100,000 B at once and then 4,400 B/s, reopened as the
service ends them (the table crowds' way), for 60 s. ranged sends 8 requests at once for the
WSDL, each asking for 2,700 overlapping byte ranges, and reads them as fast as they come,
then 8 more whose Range field comes behind a line that is only a lone LF; then 80
connections from 16 addresses of their own, half of them with the field behind a lone LF,
ask the same of the WSDL, the welcome page, the client settings and a made-up account's
Logout in turn, reading at 6,000 B/s, for 60 s. long-brand opens 250 connections from 16
addresses of their own, each with a 2 KB receive buffer, asking for the client settings with
a brand of 130,000 letters and reading at 4,400 B/s, again as each ends, for 60 s. brotli
has 500 clients, 16 from each of 32 addresses of their own, ask for the WSDL with
"Accept-Encoding: br" again and again, reading each answer as it comes and reconnecting when
the service ends a connection, for 60 s, and reports the service's cores. wide-envelope has
320 connections, 20 from each of 16 addresses of their own, ask for their address
(QueryClientIPCity) again and again with an envelope of some 64 KB, all of it coming with
the head, whose Envelope element has 6,400 attributes before its namespace's declaration and
3,500 empty Body elements before the one that names the operation, reading each answer as it
comes and reconnecting when the service ends a connection, for 60 s, and reports the
service's cores. boundary has 320 connections, 10 from each of 32 addresses of their own,
call TryQueryFirst again and again with a multipart body of 128 KiB with its head, all of
it in one write: its envelope first, then an attachment of 'a's under a boundary of 70 'a's,
reading each answer as it comes and reconnecting when the service ends a connection, for
60 s, and reports the service's cores; boundary-streamed does the same with calls of
512 KiB, each body in a write of its own after its head. Each of these six reports its
answers' statuses, encodings and largest sizes. made-up-keys has 16 callers without an
account, each call from another address, each naming a key no one has, 12 a new number in a
phone login (Login2022手机) with the code 000000 and 4 a new account code in a login or a
task list with a wrong password, for 60 s, and reports how the calls were answered and the
service's resident memory (VmRSS) at the start, after 5 s and at the end.
Besides the service's own peak, each flood reports the peak of the service and the
processes it checks uploads in together (sampled every 10 ms), and the service's peak open
files and threads (sampled every 100 ms). The service runs with at most 1,024 open files,
soft and hard, the usual limit of a desktop session.
TASK.json is a task document (e.g. tests/engine/fixtures/small_school_2w.json).
Memory is read from /proc; every connection goes to loopback addresses only, and each
flood ends by itself.
"""
import errno
import heapq
import itertools
import json
import os
import random
import re
import resource
import selectors
import socket
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import zlib

USER, PASSWORD = "flood", "flood-password-1"
NS = "urn:srIntf-ISr"


def envelope(op, fields, attachment=False):
    inner = "".join("<%s>%s</%s>" % (k, v, k) for k, v in fields)
    if attachment:
        inner += '<Attachment href="cid:att0@zo"/>'
    return (
        '<?xml version="1.0" encoding="UTF-8"?><soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/">'
        '<soap:Body><ns:%s xmlns:ns="%s">%s</ns:%s></soap:Body></soap:Envelope>' % (op, NS, inner, op)
    ).encode("utf-8")


def multipart(env, data, b=b"flood-boundary-7f3a"):
    """The body and content type of a call carrying one attachment, under boundary b; data
    may be large, so the parts are given as pieces to send in turn rather than joined."""
    head = b"--" + b + b"\r\nContent-Type: text/xml; charset=utf-8\r\nContent-ID: <root@zo>\r\n\r\n" + env
    head += b"\r\n--" + b + b"\r\nContent-Type: application/octet-stream\r\nContent-ID: <att0@zo>\r\n\r\n"
    tail = b"\r\n--" + b + b"--\r\n"
    ctype = 'multipart/related; type="text/xml"; start="<root@zo>"; boundary="%s"' % b.decode()
    return [head, data, tail], ctype


def request_head(op, ctype, length, extra=""):
    action = "urn:srIntf-ISr#" + urllib.parse.quote(op)
    return (
        "POST /soap/ISr HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Type: %s\r\n"
        'SOAPAction: "%s"\r\nContent-Length: %d\r\n%s\r\n' % (ctype, action, length, extra)
    ).encode("ascii")


def task_call(op, name, extra_fields=()):
    return [("UserCode", USER), ("PW", PASSWORD), ("CIPC", "")] + [("InstName", name)] + list(extra_fields)


def payload(doc_text, pad_to=0, remark_chars=0, seed=1):
    """The compressed payload of a task document: optionally with a remark of random
    Chinese characters (which compress little), and padded with empty stored deflate
    blocks to pad_to bytes (which inflate to nothing)."""
    if remark_chars:
        rnd = random.Random(seed)
        remark = "".join(chr(0x4E00 + rnd.randrange(20000)) for _ in range(remark_chars))
        doc_text = re.sub(r'"SS节次起止时间标签"\s*:\s*"[^"]*"', '"SS节次起止时间标签": "%s"' % remark, doc_text, count=1)
    raw = b"\xff\xfe" + doc_text.encode("utf-16-le")
    if not pad_to:
        return zlib.compress(raw)
    c = zlib.compressobj(6, zlib.DEFLATED, -15)
    deflated = c.compress(raw) + c.flush()
    empty = b"\x00\x00\x00\xff\xff"  # a stored block, not the last, holding nothing
    pad = max(0, (pad_to - len(deflated) - 6) // len(empty))
    return b"\x78\x9c" + empty * pad + deflated + zlib.adler32(raw).to_bytes(4, "big")


# Accounts beside the bystander's: a flooder's, and an owner with a number.
FLOODER, FLOODER_PASSWORD = "flooder", "flooder-password-1"
SERVICE_FILES = 1024  # the open files a desktop session's programs may usually hold
OWNER, OWNER_PASSWORD, OWNER_MOBILE = "zhang", "zhang-password-1", "13800138000"


def proc_status(pid, key):
    """A figure of the process's /proc status given in kB (VmRSS, VmHWM ...), in bytes; 0 if absent."""
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1]) * 1024
    return 0


class Service:
    def __init__(self, exe, settings):
        self.exe = exe
        self.dir = tempfile.TemporaryDirectory()
        for code, pw, more in [(USER, PASSWORD, []), (FLOODER, FLOODER_PASSWORD, []),
                               (OWNER, OWNER_PASSWORD, ["--mobile", OWNER_MOBILE])]:
            r = subprocess.run([exe, "--data", self.dir.name, "--add-user", code] + more, input=pw + "\n",
                               text=True, capture_output=True)
            assert r.returncode == 0, r.stderr
        self.proc = subprocess.Popen([exe, "--data", self.dir.name, "--listen", "127.0.0.1:0"] + settings,
                                     stdout=subprocess.PIPE, text=True, preexec_fn=lambda: resource.setrlimit(
                                         resource.RLIMIT_NOFILE, (SERVICE_FILES, SERVICE_FILES)))
        self.port = int(re.search(r":(\d+)\s*$", self.proc.stdout.readline()).group(1))

    def status(self, key):
        return proc_status(self.proc.pid, key)

    def threads(self):
        with open("/proc/%d/status" % self.proc.pid) as f:
            return int(re.search(r"^Threads:\s*(\d+)", f.read(), re.M).group(1))

    def open_files(self):
        return len(os.listdir("/proc/%d/fd" % self.proc.pid))

    def cpu_seconds(self):
        with open("/proc/%d/stat" % self.proc.pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def database_bytes(self):
        return sum(os.path.getsize(os.path.join(self.dir.name, n)) for n in os.listdir(self.dir.name)
                   if n.startswith("service.sqlite3"))

    def outbox(self, mobile):
        return subprocess.run([self.exe, "--data", self.dir.name, "--outbox", mobile], text=True,
                              capture_output=True).stdout

    def stop(self):
        self.proc.kill()
        self.proc.wait()
        self.dir.cleanup()


def connect(port, source="127.0.0.1", timeout=120, receive_buffer=0):
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    if receive_buffer:
        s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, receive_buffer)
    s.settimeout(timeout)
    s.bind((source, 0))
    s.connect(("127.0.0.1", port))
    return s


def read_answer(s, rate=0, until=None):
    """The answer's status line and its length; rate: bytes a second to read at; until: when
    to stop reading, if the answer has not ended by then."""
    got = bytearray()
    start = time.time()
    try:
        while until is None or time.time() < until:
            chunk = s.recv(16384 if not rate else min(16384, rate // 10))
            if not chunk:
                break
            got += chunk
            if rate:
                ahead = len(got) / rate - (time.time() - start)
                if ahead > 0:
                    time.sleep(ahead)
    except OSError:
        pass
    line = bytes(got[: got.find(b"\r\n")]).decode("latin-1") if got else "(no answer)"
    return line, len(got), bytes(got[:2000])


def call(port, op, fields, parts=None, ctype="text/xml; charset=utf-8", source="127.0.0.1", rate=0, pace=None):
    """One call: its status line, the answer's length and seconds taken. pace: (bytes, seconds) to send the
    body at."""
    if parts is None:
        parts = [envelope(op, fields)]
    length = sum(len(p) for p in parts)
    start = time.time()
    try:
        s = connect(port, source)
        s.sendall(request_head(op, ctype, length))
        for p in parts:
            view = memoryview(p)
            step = pace[0] if pace else 1 << 20
            for at in range(0, len(view), step):
                s.sendall(view[at: at + step])
                if pace:
                    time.sleep(pace[1])
        line, size, head = read_answer(s, rate)
        s.close()
    except OSError as e:
        line, size, head = "(%s)" % type(e).__name__, 0, b""
    return line, size, time.time() - start, head


class Bystander(threading.Thread):
    """A light caller with an account, asking every quarter second."""

    def __init__(self, port):
        super().__init__(daemon=True)
        self.port, self.stop, self.times, self.failed = port, threading.Event(), [], 0

    def run(self):
        while not self.stop.is_set():
            line, _, took, _ = call(self.port, "QueryInstInfos", [("UserCode", USER), ("PW", PASSWORD), ("CIPC", "")],
                                    source="127.0.0.3")
            self.times.append(took)
            self.failed += not line.startswith("HTTP/1.1 200")
            self.stop.wait(0.25)

    def report(self):
        if not self.times:
            return "bystander: no calls"
        return "bystander: %d calls, median %.3f s, slowest %.3f s, %d not answered 200" % (
            len(self.times), statistics.median(self.times), max(self.times), self.failed)


def crowd(n, fn):
    results = [None] * n
    threads = [threading.Thread(target=lambda i=i: results.__setitem__(i, fn(i))) for i in range(n)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    return results


def tally(results):
    counts = {}
    for r in results:
        counts[r[0]] = counts.get(r[0], 0) + 1
    return ", ".join("%d × %s" % (n, k) for k, n in sorted(counts.items()))


def store(port, name, data):
    parts, ctype = multipart(envelope("NewInst", task_call("NewInst", name, [("Living", "true"), ("Purpose", "新建任务")]),
                                      True), data)
    line, _, _, head = call(port, "NewInst", None, parts, ctype)
    assert line.startswith("HTTP/1.1 200") and b"<return>true</return>" in head, head


def flood_ipcity(svc, doc):
    port = svc.port
    data = os.urandom(63 << 20)
    parts, ctype = multipart(envelope("QueryClientIPCity", []), data)
    results = crowd(48, lambda i: call(port, "QueryClientIPCity", None, parts, ctype, source="127.0.5.%d" % (i // 8 + 1)))
    return "48 × QueryClientIPCity with a 63 MB attachment: " + tally(results)


def flood_newinst(svc, doc):
    port = svc.port
    data = payload(doc, pad_to=64 << 20)
    fields = lambda i: task_call("NewInst", "洪水%d" % i, [("Living", "true"), ("Purpose", "新建任务")])
    results = crowd(32, lambda i: call(port, "NewInst", None, *multipart(envelope("NewInst", fields(i), True), data),
                                       source="127.0.6.%d" % (i // 8 + 1)))
    return "32 × NewInst of %.1f MB: %s" % (len(data) / 1e6, tally(results))


def flood_slow_idle(svc, doc):
    port = svc.port
    store(port, "诚实", payload(doc))
    honest = payload(doc, remark_chars=80000, seed=2)
    def slow(i):
        # 8 KB a second, above the minimum rate, for as long as the flood lasts.
        call(port, "SaveInst", None, [b" " * (1 << 20)], source="127.0.7.%d" % (i // 8 + 1), pace=(800, 0.1))

    slow_threads = [threading.Thread(target=slow, args=(i,), daemon=True) for i in range(48)]
    for t in slow_threads:
        t.start()
    time.sleep(2)
    # The honest upload first, then idle connections from rotating addresses push the
    # service past its connection limit while the upload waits or is read.
    parts, ctype = multipart(envelope("SaveInst", task_call("SaveInst", "诚实"), True), honest)
    result = []
    upload = threading.Thread(target=lambda: result.append(call(port, "SaveInst", None, parts, ctype,
                                                                source="127.0.0.9")))
    upload.start()
    time.sleep(0.1)
    idle = []
    for i in range(600):
        try:
            idle.append(connect(port, "127.8.%d.%d" % (i // 16 // 250, i // 16 % 250 + 1), timeout=5))
        except OSError:
            pass
    upload.join()
    line, _, took, head = result[0]
    for s in idle:
        s.close()
    return "48 slow bodies at 8 KB/s and %d idle connections; an honest %.0f KB SaveInst: %s (%s) after %.1f s" % (
        len(idle), sum(len(p) for p in parts) / 1e3, line, "saved" if b"<return>true</return>" in head else "not saved",
        took)


def flood_slow_body(svc, doc):
    port = svc.port
    store(port, "慢传", payload(doc))
    data = payload(doc, remark_chars=175000, seed=3)
    parts, ctype = multipart(envelope("SaveInst", task_call("SaveInst", "慢传"), True), data)
    size = sum(len(p) for p in parts)
    line, _, took, head = call(port, "SaveInst", None, parts, ctype, pace=(500, 0.1))
    return "one %.0f KB SaveInst sent at 5,000 B/s: %s (%s) after %.1f s; %s" % (
        size / 1e3, line, "saved" if b"<return>true</return>" in head else "not saved", took,
        head[head.find(b"\r\n\r\n") + 4:][:200].decode("utf-8", "replace") if not line.endswith("200 OK") else "")


def flood_slow_answer(svc, doc):
    port = svc.port
    data = payload(doc, remark_chars=5_300_000, seed=4)
    store(port, "大任务", data)
    line, size, took, _ = call(port, "LoadInst", task_call("LoadInst", "大任务", [("Purpose", "打开任务")]),
                               rate=200_000)
    return "LoadInst of a %.1f MB payload read at 200 KB/s: %s, %.1f MB of the answer in %.1f s" % (
        len(data) / 1e6, line, size / 1e6, took)


def flood_light(svc, doc):
    port = svc.port
    # As large as a light call may be: a message of some 480 KB of Chinese text.
    message = "留言" * 80000
    fields = [("UserCode", "nobody"), ("PW", "wrong-password"), ("CIPC", ""), ("Message", message)]
    results = crowd(128, lambda i: call(port, "LeaveWord", fields, source="127.0.9.%d" % (i // 8 + 1)))
    return "128 × LeaveWord of %.0f KB: %s" % (len(envelope("LeaveWord", fields)) / 1e3, tally(results))


def address(n):
    """A loopback address of its own for each n, from 127.20.0.1 on."""
    return "127.%d.%d.%d" % (20 + n // 62500, n // 250 % 250, 1 + n % 250)


def field(head, name):
    """An answer's value, as its envelope gives it; a fault's text for "faultstring"."""
    m = re.search(rb"<(?:\w+:)?%s(?:\s[^>]*)?>([^<]*)<" % name.encode(), head)
    return m.group(1).decode("utf-8", "replace") if m else ""


def login(port, source, code, pw):
    """Why an account login was refused; "" when it was taken."""
    line, _, _, head = call(port, "Login2022帐号", [("BrandName", ""), ("UserCode", code), ("PW", pw), ("CIPC", ""),
                                                   ("Reserved1", ""), ("Reserved2", "")],
                            source=source)
    if b"<return>true</return>" in head:
        return ""
    return field(head, "Answer") or field(head, "faultstring") or line


def upload(svc, name, data):
    """Whether the flooder's NewInst of data was taken."""
    parts, ctype = multipart(envelope("NewInst", [("UserCode", FLOODER), ("PW", FLOODER_PASSWORD), ("CIPC", ""),
                                                  ("InstName", name), ("Living", "true"), ("Purpose", "新建任务")],
                                      True), data)
    return b"<return>true</return>" in call(svc.port, "NewInst", None, parts, ctype)[3]


def copy_crowd(svc, name):
    """4 clients copying the flooder's task for 30 s: their answers, the database's
    growth and the service's cores."""
    before, cpu, start = svc.database_bytes(), svc.cpu_seconds(), time.time()
    fields = [("UserCode", FLOODER), ("PW", FLOODER_PASSWORD), ("CIPC", ""), ("InstName", name), ("NewName", "副本")]
    def copier(i):
        answers = []
        while time.time() < start + 30:
            line, _, _, head = call(svc.port, "CopyInst", fields, source="127.0.10.%d" % (i + 1))
            answers.append(("stored" if b"<return>true</return>" in head else
                            "refused: " + (field(head, "Answer") or field(head, "faultstring") or line)[:60],))
        return answers
    results = [a for r in crowd(4, copier) for a in r]
    return "4 clients copying it for 30 s: %s; database grew %.0f MB, %.1f cores" % (
        tally(results), (svc.database_bytes() - before) / 1e6, (svc.cpu_seconds() - cpu) / (time.time() - start))


def flood_copy(svc, doc):
    # A 64 MB payload of empty deflate blocks; one refused at upload is put in the store
    # as an earlier version took it in.
    data = payload(doc, pad_to=64 << 20)
    taken = upload(svc, "垫", data)
    if not taken:
        with sqlite3.connect(os.path.join(svc.dir.name, "service.sqlite3"), timeout=30) as db:
            db.execute("INSERT INTO tasks(id, code, name, name_key, ctid, last_post, living, payload) "
                       "VALUES('earlier', ?, '垫', '垫', '20200101000000', ?, 1, ?)",
                       (FLOODER, int(time.time() * 1000), data))
    return "%s a %.1f MB padded payload; %s" % ("NewInst took" if taken else "NewInst refused (so the store was given)",
                                               len(data) / 1e6, copy_crowd(svc, "垫"))


def flood_copy_real(svc, doc):
    # A real task of 10 MB compressed, copied into an account of the default capacity.
    data = payload(doc, remark_chars=5_000_000, seed=5)
    assert upload(svc, "大任务", data)
    return "a %.1f MB task; %s" % (len(data) / 1e6, copy_crowd(svc, "大任务"))


def flood_hashes(svc, doc):
    # 16 clients send wrong passwords for random accounts, each call from another address.
    start, cpu, counter, threads = time.time(), svc.cpu_seconds(), iter(range(1 << 30)), []
    def guesser(i):
        answers = []
        while time.time() < start + 20:
            n = next(counter)
            answer = login(svc.port, address(n), "x%d" % random.getrandbits(48), "guess")
            answers.append(("busy" if "服务正忙" in answer else "wrong" if "错误" in answer else answer[:60],))
            threads.append(svc.threads())
        return answers
    owner = []
    def owner_logins():
        while time.time() < start + 20:
            time.sleep(2)
            t = time.time()
            refusal = login(svc.port, "127.0.0.4", OWNER, OWNER_PASSWORD)
            owner.append((time.time() - t, refusal))
    o = threading.Thread(target=owner_logins)
    o.start()
    results = [a for r in crowd(16, guesser) for a in r]
    o.join()
    took = sorted(t for t, _ in owner)
    return ("16 clients guessing for 20 s: %s; %.1f cores on average, at most %d threads; another account's "
            "logins: median %.3f s, slowest %.3f s, %d refused") % (
        tally(results), (svc.cpu_seconds() - cpu) / (time.time() - start), max(threads, default=0),
        statistics.median(took), took[-1], sum(1 for _, r in owner if r))


def send_code(port, source, mobile):
    fields = [("BrandName", ""), ("MP", mobile), ("Purpose", "手机直登"), ("Note", "")]
    line, _, _, head = call(port, "TrySendDuanxin_VerificationCode", fields, source=source)
    if b"<return>true</return>" in head:
        return "sent"
    return (field(head, "faultstring") or line)[:60]


def flood_outbox(svc, doc):
    # A user's code waits; 16 clients ask for 10,100 codes for other numbers, each
    # address as many as it may.
    assert send_code(svc.port, "127.0.0.4", OWNER_MOBILE) == "sent"
    code = re.search(r"\d{6}", svc.outbox(OWNER_MOBILE)).group(0)
    counter, start = iter(range(10100)), time.time()
    def asker(i):
        answers, k = [], 0
        for n in counter:
            answers.append((send_code(svc.port, address(i * 10000 + k // 20), "139%08d" % n),))
            k += 1
        return answers
    results = [a for r in crowd(16, asker) for a in r]
    return "10,100 codes for other numbers in %.0f s: %s; the user's code %s" % (
        time.time() - start, tally(results), "still waits" if code in svc.outbox(OWNER_MOBILE) else "is GONE")


def flood_owner(svc, doc):
    # The owner logs in, strangers send 4 wrong passwords from other addresses, and the
    # owner's program makes 6 task calls with the password.
    assert login(svc.port, "127.0.0.4", OWNER, OWNER_PASSWORD) == ""
    strangers = [login(svc.port, "127.0.11.%d" % (i + 1), OWNER, "guess%d" % i) for i in range(4)]
    answered = sum(call(svc.port, "QueryInstInfos", [("UserCode", OWNER), ("PW", OWNER_PASSWORD), ("CIPC", "")],
                        source="127.0.0.4")[0].startswith("HTTP/1.1 200") for _ in range(6))
    right = login(svc.port, "127.0.11.9", OWNER, OWNER_PASSWORD)
    return ("strangers' wrong passwords: %s; the owner's task calls: %d of 6 answered; the right password from a "
            "stranger's address: %s") % (tally([(a,) for a in strangers]), answered, right or "taken")


class Honest(threading.Thread):
    """A user of another account, on 127.0.0.3, who calls every two seconds: a task list, a
    small save, a 200 KB save and a small load, and with huge_load a load of a 10 MB task.
    Counts the calls answered as asked, and how long each took."""

    def __init__(self, port, doc, huge_load=False, huge_save=False, logins=False):
        super().__init__(daemon=True)
        self.port, self.stop = port, threading.Event()
        self.kinds = ((["login"] if logins else []) + ["task list", "small save", "200 KB save", "small load"] +
                      (["5 MB save"] if huge_save else []) + (["10 MB load"] if huge_load else []))
        self.small, self.large = payload(doc), payload(doc, remark_chars=100000, seed=6)
        store(port, "诚实小", self.small)
        store(port, "诚实大", self.small)
        if huge_save:
            self.five = payload(doc, remark_chars=2_700_000, seed=12)
            store(port, "诚实五", self.small)
        if huge_load:
            self.huge = payload(doc, remark_chars=5_500_000, seed=10)
            store(port, "诚实巨", self.huge)
        self.calls = {k: [] for k in self.kinds}  # (answered, seconds)

    def one(self, kind):
        pw = [("UserCode", USER), ("PW", PASSWORD), ("CIPC", "")]
        if kind == "login":
            start = time.time()
            return login(self.port, "127.0.0.3", USER, PASSWORD) == "", time.time() - start
        if kind == "task list":
            line, _, took, head = call(self.port, "QueryInstInfos", pw, source="127.0.0.3")
            return line.startswith("HTTP/1.1 200"), took
        if kind in ("small load", "10 MB load"):
            name, data = ("诚实小", self.small) if kind == "small load" else ("诚实巨", self.huge)
            line, size, took, _ = call(self.port, "LoadInst", task_call("LoadInst", name, [("Purpose", "打开任务")]),
                                       source="127.0.0.3")
            return line.startswith("HTTP/1.1 200") and size > len(data), took
        name, data = {"small save": ("诚实小", self.small), "200 KB save": ("诚实大", self.large),
                      "5 MB save": ("诚实五", getattr(self, "five", b""))}[kind]
        parts, ctype = multipart(envelope("SaveInst", task_call("SaveInst", name), True), data)
        line, _, took, head = call(self.port, "SaveInst", None, parts, ctype, source="127.0.0.3")
        return b"<return>true</return>" in head, took

    def run(self):
        while not self.stop.is_set():
            for kind in self.kinds:
                self.calls[kind].append(self.one(kind))
            self.stop.wait(2)

    def report(self):
        def kind(k):
            done = self.calls[k]
            if not done:
                return "%s: none" % k
            took = sorted(t for _, t in done)
            return "%s %d of %d (median %.3f s, slowest %.3f s)" % (
                k, sum(1 for ok, _ in done if ok), len(done), statistics.median(took), took[-1])
        return "honest user answered: " + "; ".join(kind(k) for k in self.kinds)


def with_honest(svc, doc, seconds, crowd_fn, huge_load=False, huge_save=False, logins=False):
    """Runs crowd_fn(deadline) while an honest user calls; its result and the user's report."""
    honest = Honest(svc.port, doc, huge_load, huge_save, logins)
    honest.start()
    what = crowd_fn(time.time() + seconds)
    honest.stop.set()
    honest.join()
    return "%s\n  %s" % (what, honest.report())


def flood_guessers(svc, doc):
    # 16 callers load tasks of made-up accounts with wrong passwords, each call from
    # another address, for 45 s.
    counter = iter(range(1 << 30))
    def guesser(deadline):
        answers = []
        while time.time() < deadline:
            n = next(counter)
            line, _, _, head = call(svc.port, "LoadInst", [("UserCode", "x%d" % random.getrandbits(48)),
                                                           ("PW", "guess"), ("CIPC", ""), ("InstName", "任务"),
                                                           ("Purpose", "打开任务")], source=address(n))
            answers.append(("busy (%s)" % line[9:12] if "服务正忙" in head.decode("utf-8", "replace") else
                            "refused" if "帐号或密码不正确" in head.decode("utf-8", "replace") else line,))
        return answers
    return with_honest(svc, doc, 45, lambda deadline: "16 callers guessing loads for 45 s: " + tally(
        [a for r in crowd(16, lambda i: guesser(deadline)) for a in r]))


def slow_load(port, name, source, rate, receive_buffer=0, until=None):
    """A LoadInst of the flooder's task read at rate bytes a second, until then at most: the
    status line, the bytes read and seconds taken."""
    body = envelope("LoadInst", [("UserCode", FLOODER), ("PW", FLOODER_PASSWORD), ("CIPC", ""), ("InstName", name),
                                 ("Purpose", "打开任务")])
    start = time.time()
    try:
        s = connect(port, source, 120, receive_buffer)
        s.sendall(request_head("LoadInst", "text/xml; charset=utf-8", len(body)) + body)
        line, size, _ = read_answer(s, rate, until)
        s.close()
    except OSError as e:
        line, size = "(%s)" % type(e).__name__, 0
    return line, size, time.time() - start


def flood_strangers(svc, doc):
    # 400 connections from addresses of their own, each a SaveInst declaring 60,000,000
    # bytes with the envelope of a made-up account and password, then zeros at 4,500 B/s;
    # a new connection for each one the service ends, for 120 s.
    counter = iter(range(1 << 30))
    def stranger(deadline):
        answers = []
        while time.time() < deadline:
            n = next(counter)
            fields = [("UserCode", "x%d" % random.getrandbits(48)), ("PW", "guess"), ("CIPC", ""), ("InstName", "任务")]
            parts, ctype = multipart(envelope("SaveInst", fields, True), b"")
            got, sent = trickle(svc.port, address(n), request_head("SaveInst", ctype, 60_000_000) + parts[0],
                                b"\0" * 450, deadline)
            text = got.decode("utf-8", "replace")
            answers.append(("refused after %s KB" % ("< 100" if sent < 100_000 else "≥ 100") if "帐号或密码不正确" in text
                            else "busy (%s)" % text[9:12] if "服务正忙" in text else
                            text.split("\r\n")[0] or ("still sending" if time.time() >= deadline else "(ended)"),))
        return answers
    return with_honest(svc, doc, 120, lambda deadline: (
        "400 strangers' uploads declaring 60 MB, sent at 4,500 B/s from addresses of their own, for 120 s: " +
        tally([a for r in crowd(400, lambda i: stranger(deadline)) for a in r])), huge_load=True)


def trickle(port, source, start, filler, deadline):
    """Sends start, then filler every tenth of a second, until the service answers or ends
    the connection, or deadline: what the service said, and the filler bytes sent."""
    got, sent = b"", 0
    try:
        s = connect(port, source, timeout=10)
        s.sendall(start)
        s.setblocking(False)
        while time.time() < deadline:
            try:
                chunk = s.recv(4096)
                got += chunk
                # "100 Continue" is no answer: the body goes on.
                if got.startswith(b"HTTP/1.1 100 ") and b"\r\n\r\n" in got:
                    got = got[got.index(b"\r\n\r\n") + 4:]
                if not chunk or b"\r\n\r\n" in got:
                    break
            except BlockingIOError:
                pass
            s.send(filler)
            sent += len(filler)
            time.sleep(0.1)
        s.close()
    except OSError as e:
        got = got or ("(%s)" % type(e).__name__).encode()
    return got, sent


def table_crowd(svc, doc, n, seconds, start, filler, what):
    """n connections, each from an address of its own, each sending start(i) (the i-th
    connection's) and then filler bytes at 4,400 B/s until the service ends it, then a new
    one, for seconds; while an honest user calls."""
    counter = iter(range(1 << 30))
    def one(deadline):
        answers = []
        while time.time() < deadline:
            i = next(counter)
            got, _ = trickle(svc.port, address(i), start(i), filler, deadline)
            text = got.decode("utf-8", "replace")
            answers.append(("refused: no such account" if "帐号或密码不正确" in text else
                            "refused: too many tries" if "过于频繁" in text else
                            "busy (%s)" % text[9:12] if "服务正忙" in text else
                            text.split("\r\n")[0] or ("still sending" if time.time() >= deadline else "(ended)"),))
        return answers
    return with_honest(svc, doc, seconds, lambda deadline: "%s: %s" % (what, tally(
        [a for r in crowd(n, lambda i: one(deadline)) for a in r])), huge_load=True, huge_save=True)


def flood_table_heads(svc, doc):
    # 600 connections from addresses of their own, each a request head that never ends
    # (X-Pad lines at 4,400 B/s), reopened as the service ends them, for 90 s.
    return table_crowd(svc, doc, 600, 90, lambda i: b"POST /soap/ISr HTTP/1.1\r\nHost: 127.0.0.1\r\n",
                       b"X-Pad: " + b"a" * 431 + b"\r\n",
                       "600 connections sending heads that never end at 4,400 B/s, for 90 s")


def flood_table_strangers(svc, doc):
    # 600 connections from addresses of their own, each a SaveInst declaring 60,000,000
    # bytes with the envelope of a made-up account of its own, then zeros at 4,400 B/s,
    # reopened as the service ends them, for 90 s.
    def start(i):
        fields = [("UserCode", "x%d" % random.getrandbits(48)), ("PW", "guess"), ("CIPC", ""), ("InstName", "任务")]
        parts, ctype = multipart(envelope("SaveInst", fields, True), b"")
        return request_head("SaveInst", ctype, 60_000_000) + parts[0]
    return table_crowd(svc, doc, 600, 90, start, b"\0" * 440,
                       "600 connections uploading 60 MB for made-up accounts at 4,400 B/s, for 90 s")


def complete_answer(got):
    """The head and length of the answer at the start of got once all of it is there
    (its Content-Length body included); None before."""
    end = got.find(b"\r\n\r\n")
    if end < 0:
        return None
    head = bytes(got[:end]).decode("latin-1")
    m = re.search(r"^content-length:\s*(\d+)", head, re.I | re.M)
    size = end + 4 + (int(m.group(1)) if m else 0)
    return (head, size) if len(got) >= size else None


def service_sockets(port):
    """The service's sockets as /proc/net/tcp lists them: the far end (address:port in its
    hexadecimal), the state, and the bytes queued unsent (tx_queue)."""
    me = ":%04X" % port
    with open("/proc/net/tcp") as f:
        next(f)
        for line in f:
            local, remote, state, queues = line.split()[1:5]
            if local.endswith(me):
                yield remote, state, int(queues.split(":")[0], 16)


class SendQueue(threading.Thread):
    """The bytes queued unsent on the service's side of its connections (the sum of
    tx_queue in /proc/net/tcp over sockets on its port), sampled every half second: the
    peak."""

    def __init__(self, port):
        super().__init__(daemon=True)
        self.port, self.stop, self.peak = port, threading.Event(), 0

    def queued(self):
        # A listener's queue is its backlog.
        return sum(unsent for _, state, unsent in service_sockets(self.port) if state != "0A")

    def run(self):
        while not self.stop.is_set():
            self.peak = max(self.peak, self.queued())
            self.stop.wait(0.5)


def unread_fate(s):
    """How a connection whose answers no one reads stands: reset, ended by the service or
    still open, and the status of the answer waiting first in it."""
    try:
        first = s.recv(12, socket.MSG_PEEK | socket.MSG_DONTWAIT)
    except OSError:
        first = b""
    answer = "answered %s" % first[9:12].decode("latin-1") if first.startswith(b"HTTP/") else "no answer"
    state = s.getsockopt(socket.IPPROTO_TCP, socket.TCP_INFO, 1)[0]
    reset = s.getsockopt(socket.SOL_SOCKET, socket.SO_ERROR) == errno.ECONNRESET or state == 7  # TCP_CLOSE
    ended = state == 8  # TCP_CLOSE_WAIT
    return "%s (%s)" % ("reset" if reset else "ended by the service" if ended else "open at the wave's end", answer)


def unread_waves(port, requests, n, every, deadline):
    """One caller opening n connections, each from an address of its own with a 2 KB
    receive buffer, that send requests in one write and read nothing; every so many
    seconds it closes them all and opens n more, until deadline. How each connection
    fared."""
    counter, fared = iter(range(1 << 30)), []
    while time.time() < deadline:
        wave_end, wave = min(deadline, time.time() + every), []
        try:
            for _ in range(n):
                if time.time() >= wave_end:
                    break
                s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
                wave.append(s)
                try:
                    s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 2048)
                    s.settimeout(max(0.1, min(5, wave_end - time.time())))
                    s.bind((address(next(counter)), 0))
                    s.connect(("127.0.0.1", port))
                except OSError as e:
                    wave.pop().close()
                    fared.append(("refused at connect" if isinstance(e, ConnectionRefusedError) else
                                  "(%s) at connect" % type(e).__name__,))
                    continue
                try:
                    s.sendall(requests)
                except OSError:
                    pass  # told apart below, by the connection's state
            time.sleep(max(0, wave_end - time.time()))
            fared += [(unread_fate(s),) for s in wave]
        finally:
            for s in wave:
                s.close()
    return fared


def pipelined_reader(port, source, request, count, deadline, rate=4300):
    """A client that sends count requests in one write and reads the answers at rate bytes
    a second, a tenth of that at a time (catching up when held up), until it has count of
    them or deadline. An answer that ends the connection is followed, as HTTP has it, by a
    new connection carrying the requests not yet answered. How many whole answers it
    read, in what time and over how many connections, and whether it was cut."""
    start, answered, statuses, cut, connections, read = time.time(), 0, {}, "not cut", 0, 0
    try:
        while answered < count and time.time() < deadline and cut == "not cut":
            s = connect(port, source, timeout=10)
            connections += 1
            got, closing = bytearray(), False
            try:
                s.sendall(request * (count - answered))
                while answered < count and time.time() < deadline:
                    s.settimeout(max(0.01, min(1, deadline - time.time())))
                    try:
                        chunk = s.recv(rate // 10)
                    except TimeoutError:
                        continue
                    if not chunk:
                        if not closing:
                            cut = "cut: ended by the service"
                        break
                    got += chunk
                    read += len(chunk)
                    while (whole := complete_answer(got)) is not None:
                        status = whole[0][9:12]
                        statuses[status] = statuses.get(status, 0) + 1
                        answered += 1
                        closing = bool(re.search(r"^connection:\s*close", whole[0], re.I | re.M))
                        del got[: whole[1]]
                    time.sleep(max(0, start + read / rate - time.time()))
            finally:
                s.close()
    except OSError as e:
        cut = "cut: %s" % type(e).__name__
    others = ", ".join("%d answered %s" % (n, status) for status, n in sorted(statuses.items()) if status != "200")
    return "%d of %d answers in %.0f s over %d connection%s%s, %s" % (
        answered, count, time.time() - start, connections, "" if connections == 1 else "s",
        " (%s)" % others if others else "", cut)


def flood_pipelined(svc, doc):
    # One caller opens 600 connections from addresses of their own, each with a 2 KB
    # receive buffer, sends 100 WSDL requests on each in one write and reads nothing;
    # every 30 s it closes them all and opens 600 more, for 60 s. Beside it an honest
    # client pipelines 100 WSDL requests and reads the answers at 4,300 B/s.
    get = b"GET /wsdl/ISr HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"
    def flood(deadline):
        queue, cpu, start = SendQueue(svc.port), svc.cpu_seconds(), time.time()
        queue.start()
        honest = []
        reader = threading.Thread(target=lambda: honest.append(
            pipelined_reader(svc.port, "127.0.17.1", get, 100, deadline)))
        reader.start()
        time.sleep(1)  # so that the honest reader is reading when the crowd comes
        fared = unread_waves(svc.port, get * 100, 600, 30, deadline)
        reader.join()
        queue.stop.set()
        queue.join()
        return ("600 connections a wave, new ones every 30 s for 60 s, each from an address of its own with a 2 KB "
                "receive buffer, asking for the WSDL 100 times in one write and reading nothing: %d connected of %d: "
                "%s; at most %.0f MB queued unsent on the service's connections, %.1f cores\n  an honest pipelining "
                "reader of 100 WSDL answers at 4,300 B/s: %s") % (
            sum(1 for f in fared if "at connect" not in f[0]), len(fared), tally(fared), queue.peak / 1e6,
            (svc.cpu_seconds() - cpu) / (time.time() - start), honest[0])
    return with_honest(svc, doc, 60, flood, huge_load=True, huge_save=True)


def keepalive_askers(port, n, first, rest, pause, deadline):
    """n clients, each from an address of its own, each asking on one kept-alive
    connection: it sends first when the connection is made, and every pause seconds rest
    together with first again, so that its next request has always begun before the
    answer to the one before comes; it opens a new connection whenever the service ends
    one, until deadline. What each request was answered, and the connections opened."""
    sel, timers, asked, opened = selectors.DefaultSelector(), [], [], 0
    clients = [{"s": None, "gen": 0} for _ in range(n)]

    def drop(i):
        c = clients[i]
        if c["s"] is not None:
            sel.unregister(c["s"])
            c["s"].close()
        c["s"], c["gen"] = None, c["gen"] + 1

    def begin(i):
        nonlocal opened
        c = clients[i]
        s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        try:
            s.setblocking(False)
            s.bind((address(i), 0))
            s.connect_ex(("127.0.0.1", port))
        except OSError as e:
            s.close()
            asked.append(("(%s) at connect" % type(e).__name__,))
            heapq.heappush(timers, (time.time() + pause, i, None))
            return
        c.update(s=s, got=bytearray(), rest_sent=False, connecting=True)
        sel.register(s, selectors.EVENT_WRITE, i)
        opened += 1

    def ask(i, begun=False):
        c = clients[i]
        if not begun:
            try:
                c["s"].send(first)
            except OSError:
                pass  # what the service said, if anything, is read as it comes
        c["rest_sent"] = False
        heapq.heappush(timers, (time.time() + pause, i, c["gen"]))

    for i in range(n):
        begin(i)
    try:
        while time.time() < deadline:
            for key, _ in sel.select(max(0, min(deadline, timers[0][0] if timers else deadline) - time.time())):
                i = key.data
                c = clients[i]
                if c["connecting"]:
                    error = c["s"].getsockopt(socket.SOL_SOCKET, socket.SO_ERROR)
                    if error:
                        asked.append(("refused at connect" if error == errno.ECONNREFUSED else
                                      "(%s) at connect" % errno.errorcode.get(error, error),))
                        drop(i)
                        heapq.heappush(timers, (time.time() + pause, i, None))
                        continue
                    c["connecting"] = False
                    sel.modify(c["s"], selectors.EVENT_READ, i)
                    ask(i)
                    continue
                try:
                    chunk = c["s"].recv(16384)
                except OSError:
                    chunk = b""
                c["got"] += chunk
                whole = complete_answer(c["got"])
                if whole is not None and not re.search(r"^connection:\s*close", whole[0], re.I | re.M):
                    del c["got"][: whole[1]]
                    c["gen"] += 1
                    ask(i, begun=True)
                    asked.append(("answered %s" % whole[0][9:12],))
                elif whole is not None or not chunk:
                    asked.append(("answered %s" % whole[0][9:12] if whole else "closed",))
                    drop(i)
                    begin(i)
            while timers and timers[0][0] <= time.time():
                _, i, gen = heapq.heappop(timers)
                c = clients[i]
                if gen is None:
                    if c["s"] is None:
                        begin(i)
                elif gen == c["gen"]:
                    try:
                        c["s"].send(rest + first)
                    except OSError:
                        pass
                    c["rest_sent"] = True
        for c in clients:
            if c["s"] is not None and (c["connecting"] or c["rest_sent"]):
                asked.append(("still connecting at the end" if c["connecting"] else "unanswered at the end",))
    finally:
        for i in range(n):
            drop(i)
        sel.close()
    return asked, opened


def flood_keepalive(svc, doc):
    # 530 connections from addresses of their own each ask for welcome.mht every 1.2 s,
    # keeping the connection alive: each sends the first line of its next request along
    # with the rest of the one before, opening a new connection whenever the service ends
    # one, for 60 s.
    def flood(deadline):
        asked, opened = keepalive_askers(svc.port, 530, b"GET /welcome.mht HTTP/1.1\r\n", b"Host: 127.0.0.1\r\n\r\n",
                                         1.2, deadline)
        return ("530 keep-alive askers from addresses of their own, each asking for welcome.mht every 1.2 s with "
                "its next request begun along with the one before, for 60 s, over %d connections: %s") % (
            opened, tally(asked))
    return with_honest(svc, doc, 60, flood)


def client_end(s):
    """A client socket's own end as /proc/net/tcp names the far end of the service's socket."""
    host, port = s.getsockname()
    return "%08X:%04X" % (int.from_bytes(socket.inet_aton(host), "little"), port)


def service_ends(port):
    """The states of the service's ends of its connections, by their client's end."""
    return {remote: state for remote, state, _ in service_sockets(port)}


def flood_taken_early(svc, doc):
    # One caller without an account opens 511 connections, 16 from each of 32 addresses of
    # its own (15 from the last), an address's at a time half a second apart, and asks for
    # the WSDL 100 times in one write on each: on the first 16 addresses each connection
    # takes its first 20 answers as fast as they come and then reads nothing, on the others
    # each has a receive buffer of 212,992 B (the most a user's socket may ask of a stock
    # system) and reads nothing at all. It reopens none the service ends. Beside it 8
    # newcomers from the first address ask for the WSDL, one connection a call, each again
    # as soon as the one before has fared, for 120 s.
    get = b"GET /wsdl/ISr HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"
    addresses = [address(i) for i in range(32)]

    def newcomer(deadline):
        fared = []
        while time.time() < deadline:
            try:
                s = connect(svc.port, addresses[0], timeout=max(0.1, min(10, deadline - time.time())))
            except OSError as e:
                fared.append(("refused at connect" if isinstance(e, ConnectionRefusedError) else
                              "(%s) at connect" % type(e).__name__,))
                time.sleep(0.1)  # a service that takes no connections is not to be spun on
                continue
            got, how = b"", "still waiting at the end"
            try:
                s.sendall(get[:-2] + b"Connection: close\r\n\r\n")
                while True:
                    s.settimeout(max(0.01, deadline - time.time()))
                    chunk = s.recv(16384)
                    if not chunk:
                        how = "closed without answer"
                        break
                    got = (got + chunk)[:12]
            except TimeoutError:
                pass
            except ConnectionResetError:
                how = "reset"
            except OSError as e:
                how = "(%s)" % type(e).__name__
            finally:
                s.close()
            fared.append(("answered %s" % got[9:12].decode("latin-1") if got.startswith(b"HTTP/") else how,))
        return fared

    def flood(deadline):
        cpu, start = svc.cpu_seconds(), time.time()
        sel, conns, failed, arrivals = selectors.DefaultSelector(), [], [], []

        def take(timeout):
            for key, _ in sel.select(timeout):
                c = key.data
                try:
                    chunk = c["s"].recv(65536)
                except BlockingIOError:
                    continue
                except OSError:
                    chunk = b""
                c["got"] += chunk
                while c["answers"] < 20 and (whole := complete_answer(c["got"])) is not None:
                    del c["got"][: whole[1]]
                    c["answers"] += 1
                if not chunk or c["answers"] >= 20:
                    sel.unregister(c["s"])
                    c["got"] = None

        def poll():
            # The service may end a connection whose client reads nothing behind answers
            # that cannot reach it, which only the service's end shows.
            ends, now = service_ends(svc.port), time.time()
            for c in conns:
                if c["ended"] is None and (c["s"].getsockopt(socket.IPPROTO_TCP, socket.TCP_INFO, 1)[0] != 1 or
                                           ends.get(c["end"]) in ("04", "05", "06", "07", "09", "0B")):
                    c["ended"] = now - c["at"]

        newcomers = threading.Thread(target=lambda: arrivals.extend(
            a for r in crowd(8, lambda i: newcomer(deadline)) for a in r))
        next_poll = time.time()

        def pump(until):
            nonlocal next_poll
            while time.time() < until:
                take(max(0, min(until, next_poll) - time.time()))
                if time.time() >= next_poll:
                    poll()
                    next_poll += 1

        try:
            for a, source in enumerate(addresses):
                taker = a < 16
                for _ in range(15 if a == 31 else 16):
                    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
                    try:
                        if not taker:
                            s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 212992)
                        s.settimeout(5)
                        s.bind((source, 0))
                        s.connect(("127.0.0.1", svc.port))
                    except OSError as e:
                        s.close()
                        failed.append("refused" if isinstance(e, ConnectionRefusedError) else type(e).__name__)
                        continue
                    conns.append({"s": s, "taker": taker, "at": time.time(), "ended": None, "got": bytearray(),
                                  "answers": 0, "end": client_end(s)})
                    try:
                        s.sendall(get * 100)
                    except OSError:
                        pass  # told apart by the connection's state
                    if taker:
                        s.setblocking(False)
                        sel.register(s, selectors.EVENT_READ, conns[-1])
                # Each address's answers are taken while places are still free.
                pump(time.time() + 0.5)
            newcomers.start()
            pump(deadline)
            poll()
            newcomers.join()
        finally:
            for c in conns:
                c["s"].close()
            sel.close()
        took = (svc.cpu_seconds() - cpu) / (time.time() - start)

        def half(takers):
            mine = [c for c in conns if c["taker"] == takers]
            ended = sorted(c["ended"] for c in mine if c["ended"] is not None)
            return "%s: %d ended by the service%s, %d still open at the end" % (
                "the takers (%d took their 20 answers)" % sum(1 for c in mine if c["answers"] >= 20) if takers else
                "those reading nothing", len(ended), " after a median of %.0f s, the longest %.0f s" % (
                    statistics.median(ended), ended[-1]) if ended else "", len(mine) - len(ended))

        return ("511 connections for 120 s, 16 from each of 32 addresses of their own opened an address's at a "
                "time, each asking for the WSDL 100 times in one write, on 256 taking the first 20 answers and then "
                "reading nothing, on 255 reading nothing into a 212,992 B receive buffer, none reopened: %d "
                "connected%s; %s; %s; %.1f cores\n  8 newcomers from one of their addresses asking for the WSDL "
                "again and again: %s") % (
            len(conns), " (%s at connect)" % tally([(f,) for f in failed]) if failed else "", half(True), half(False),
            took, tally(arrivals))
    return with_honest(svc, doc, 120, flood)


def flood_gave_way(svc, doc):
    # 1,500 connections from addresses of their own, each a QueryClientIPCity declaring
    # 500,000 bytes with "Expect: 100-continue", 100,000 B of it at once and then 4,400 B/s,
    # reopened as the service ends them, for 60 s. Past its first 64 KiB each body waits for
    # the share of the budget that bodies of callers not proven hold, and gives way to
    # newcomers past its grace.
    env = envelope("QueryClientIPCity", [("UserCode", "")])
    start = (request_head("QueryClientIPCity", "text/xml; charset=utf-8", 500_000, "Expect: 100-continue\r\n") + env +
             b" " * (100_000 - len(env)))
    return table_crowd(svc, doc, 1500, 60, lambda i: start, b" " * 440,
                       "1,500 connections each sending 100,000 B of a 500,000 B light call, then 4,400 B/s, for 60 s")


def flood_stop_reading(svc, doc):
    # 64 connections, 16 from each of 4 addresses of their own, each with a 2 KB receive
    # buffer, ask for the WSDL 100 times in one write, read their first 19 answers as fast as
    # they come and all but 8,000 B of the 20th, then read nothing; none is reopened. The
    # service takes each one's 21st request, whose answer cannot reach its reader.
    get = b"GET /wsdl/ISr HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"

    def one(i, deadline):
        """When the service ended the connection, in seconds after its client stopped
        reading; None if it had not by the deadline; a text if reading failed."""
        try:
            s = connect(svc.port, address(i // 16), 60, 2048)
            end = client_end(s)
            s.sendall(get * 100)
            got, size = bytearray(), None
            while size is None or len(got) < 20 * size - 8000:
                chunk = s.recv(4096 if size is None else min(4096, 20 * size - 8000 - len(got)))
                if not chunk:
                    return "ended while reading"
                got += chunk
                if size is None and (whole := complete_answer(got)) is not None:
                    size = whole[1]
        except OSError as e:
            return "(%s) while reading" % type(e).__name__
        stopped = time.time()
        try:
            while time.time() < deadline:
                if service_ends(svc.port).get(end) in (None, "04", "05", "06", "07", "09", "0B"):
                    return time.time() - stopped
                time.sleep(0.5)
            return None
        finally:
            s.close()

    def flood(deadline):
        results = crowd(64, lambda i: one(i, deadline))
        # The honest user goes on calling for the whole time.
        time.sleep(max(0, deadline - time.time()))
        ended = sorted(r for r in results if isinstance(r, float))
        failed = [(r,) for r in results if isinstance(r, str)]
        return ("64 connections, 16 from each of 4 addresses of their own with a 2 KB receive buffer, each asking "
                "for the WSDL 100 times in one write, reading 19 answers and all but 8,000 B of the 20th and then "
                "nothing, for 60 s: %d ended by the service%s, %d still open at the end%s") % (
            len(ended), " a median of %.1f s after their clients stopped reading, the longest %.1f s" % (
                statistics.median(ended), ended[-1]) if ended else "",
            sum(1 for r in results if r is None), "; " + tally(failed) if failed else "")
    return with_honest(svc, doc, 60, flood)


def asking(port, source, request, rate, deadline, receive_buffer=0, again=True):
    """Asks request on a connection from source and reads the answer at rate bytes a second
    (0: as fast as it comes); with again, asks again and again until deadline, on the same
    connection while the service keeps it and on a new one when it ends it. A tuple request
    is sent a piece a write. For each answer: (status line, bytes, the head's
    Content-Encoding) when read whole, else (why reading stopped, bytes read, "")."""
    answers = []
    while time.time() < deadline:
        try:
            s = connect(port, source, 10, receive_buffer)
        except OSError as e:
            answers.append(("(%s) at connect" % type(e).__name__, 0, ""))
            time.sleep(0.1)
            continue
        try:
            while time.time() < deadline:
                for piece in request if isinstance(request, tuple) else (request,):
                    s.sendall(piece)
                got, start, whole = bytearray(), time.time(), None
                while whole is None and time.time() < deadline:
                    chunk = s.recv(65536 if not rate else min(65536, max(1, rate // 10)))
                    if not chunk:
                        break
                    got += chunk
                    whole = complete_answer(got)
                    if rate and (ahead := len(got) / rate - (time.time() - start)) > 0:
                        time.sleep(min(ahead, max(0, deadline - time.time())))
                if whole is None:
                    answers.append(("still reading at the end" if time.time() >= deadline else "ended while reading",
                                    len(got), ""))
                    break
                head = whole[0]
                coding = re.search(r"^content-encoding:\s*(\S+)", head, re.I | re.M)
                answers.append((head.split("\r\n")[0], whole[1], coding.group(1) if coding else ""))
                if not again or re.search(r"^connection:\s*close", head, re.I | re.M):
                    break
        except OSError as e:
            answers.append(("(%s) while reading" % type(e).__name__, 0, ""))
        finally:
            s.close()
        if not again:
            break
    return answers


def answered(results):
    """How a crowd's answers went: each kind of answer, how many, and the largest."""
    kinds = {}
    for line, size, coding in results:
        k = line + (" (%s)" % coding if coding else "")
        n, largest = kinds.get(k, (0, 0))
        kinds[k] = (n + 1, max(largest, size))
    return ", ".join("%d × %s, the largest %s B" % (n, k, format(largest, ","))
                     for k, (n, largest) in sorted(kinds.items()))


def kept_alive(op, body, extra="", ctype="text/xml; charset=utf-8"):
    """A call of op carrying body whose connection stays open for the next request; extra:
    more of its head, as request_head takes it."""
    return request_head(op, ctype, len(body), extra).replace(b"Connection: close\r\n", b"") + body


# A request for byte ranges, 2,700 of them overlapping: about 8 KB.
RANGES = "Range: bytes=" + ",".join(["0-"] * 2700) + "\r\n"
# Where the field comes in the head: among the others, or behind a line that is only a
# lone LF, which ends the head for a reader that wants CRLF while an HTTP library that
# skips such a line reads the fields behind it.
RANGES_PLACES = ("among the other fields", "behind a lone LF")


def flood_ranged(svc, doc):
    # Requests asking for 2,700 overlapping byte ranges of their answers, the field among
    # the others or behind a lone LF: 8 of each at once, read as fast as they come; then 80
    # connections, 5 from each of 16 addresses of their own, half with the field behind a
    # lone LF, each asking in turn for the WSDL, the welcome page, the client settings
    # (TryQueryFirst) and a made-up account's Logout (a fault), read at 6,000 B/s (above the
    # minimum rate), asking again as each answer ends, for 60 s.
    def request(kind, lone_lf):
        ranges = ("\n" if lone_lf else "") + RANGES
        if kind < 2:
            return ("GET %s HTTP/1.1\r\nHost: 127.0.0.1\r\n%s\r\n" % (
                ("/wsdl/ISr", "/welcome.mht")[kind], ranges)).encode("ascii")
        op, fields = (("TryQueryFirst", [("BrandName", "")]) if kind == 2 else
                      ("Logout", [("UserCode", "x%d" % random.getrandbits(48)), ("PW", "guess"), ("CIPC", "")]))
        return kept_alive(op, envelope(op, fields), ranges)

    def flood(deadline):
        fast = []
        for lone_lf in (False, True):
            results = crowd(8, lambda i: asking(svc.port, address(i), request(0, lone_lf), 0,
                                                min(deadline, time.time() + 30), again=False))
            fast.append("the field %s: %s; peak RSS after them %.0f MB" % (
                RANGES_PLACES[lone_lf], answered([a for r in results for a in r]), svc.status("VmHWM") / 1e6))

        def turns(i):
            # Odd connections put the field behind a lone LF; each half begins at every kind.
            answers = []
            for k in itertools.count(i // 2):
                if time.time() >= deadline:
                    return answers
                answers += asking(svc.port, address(8 + i // 5), request(k % 4, i % 2 == 1), 6000, deadline,
                                  again=False)
        slow = crowd(80, turns)
        return ("8 WSDL requests at once, each asking for 2,700 overlapping byte ranges, read as fast as they come, "
                "then 8 more:\n    %s\n  80 connections, 5 from each of 16 addresses of their own, each asking in "
                "turn for the WSDL, the welcome page, TryQueryFirst and a made-up account's Logout with 2,700 "
                "overlapping byte ranges, read at 6,000 B/s, for 60 s:\n    %s") % (
            "\n    ".join(fast), "\n    ".join("the 40 with the field %s: %s" % (
                RANGES_PLACES[lone_lf], answered([a for r in slow[lone_lf::2] for a in r]))
                for lone_lf in (False, True)))
    return with_honest(svc, doc, 60, flood, logins=True)


def flood_long_brand(svc, doc):
    # 250 connections, from 16 addresses of their own, each with a 2 KB receive buffer,
    # ask for the client settings (TryQueryFirst) with a brand of 130,000 random letters and
    # read the answer at 4,400 B/s (above the minimum rate), asking again on a new
    # connection as each answer ends, for 60 s.
    rnd = random.Random(3)
    brand = "".join(rnd.choice("abcdefghijklmnopqrstuvwxyz") for _ in range(130_000))
    body = envelope("TryQueryFirst", [("BrandName", brand)])
    request = request_head("TryQueryFirst", "text/xml; charset=utf-8", len(body)) + body

    def flood(deadline):
        results = crowd(250, lambda i: asking(svc.port, address(i % 16), request, 4400, deadline, 2048))
        return ("250 connections from 16 addresses of their own, 2 KB receive buffers, each asking for the client "
                "settings with a brand of 130,000 letters, read at 4,400 B/s, for 60 s: %s") % answered(
            [a for r in results for a in r])
    return with_honest(svc, doc, 60, flood, logins=True)


def flood_brotli(svc, doc):
    # 500 clients, 16 from each of 32 addresses of their own (the last 4 short), each
    # asking for the WSDL with "Accept-Encoding: br" again and again on its connection,
    # reading every answer as fast as it comes and reconnecting when the service ends it,
    # for 60 s.
    request = b"GET /wsdl/ISr HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept-Encoding: br\r\n\r\n"

    def flood(deadline):
        cpu, start = svc.cpu_seconds(), time.time()
        results = crowd(500, lambda i: asking(svc.port, address(i // 16), request, 0, deadline))
        return ("500 clients, 16 from each of 32 addresses of their own, each asking for the WSDL with "
                "\"Accept-Encoding: br\" again and again, read as they come, for 60 s: %s; %.1f cores") % (
            answered([a for r in results for a in r]), (svc.cpu_seconds() - cpu) / (time.time() - start))
    return with_honest(svc, doc, 60, flood, logins=True)


def wide_envelope(op, attributes, bodies):
    """An envelope calling op whose Envelope element has attributes attributes before the
    declaration of the SOAP namespace, and bodies empty Body elements before the one that
    names op. The attributes are one letter, the same each time (the parser takes repeats),
    so that as many as may be fit with the head: a reader that resolves each Body's
    namespace looks through all of them for every Body."""
    return ('<?xml version="1.0" encoding="UTF-8"?><s:Envelope%s xmlns:s="http://schemas.xmlsoap.org/soap/envelope/">'
            '%s<s:Body><ns:%s xmlns:ns="%s"/></s:Body></s:Envelope>' % (
                " a=''" * attributes, "<s:Body/>" * bodies, op, NS)).encode("utf-8")


def flood_wide_envelope(svc, doc):
    # 320 connections, 20 from each of 16 addresses of their own, each asking for its
    # address (QueryClientIPCity) again and again on its connection, reading every answer
    # as fast as it comes and reconnecting when the service ends it, for 60 s. The envelope
    # (some 64 KB, all of it coming with the head) has 6,400 attributes on the Envelope and
    # 3,500 empty Body elements before the one that names the operation.
    body = wide_envelope("QueryClientIPCity", 6400, 3500)
    assert len(body) <= 64 * 1024, len(body)
    request = kept_alive("QueryClientIPCity", body)

    def flood(deadline):
        cpu, start = svc.cpu_seconds(), time.time()
        results = crowd(320, lambda i: asking(svc.port, address(i // 20), request, 0, deadline))
        return ("320 connections, 20 from each of 16 addresses of their own, each asking for its address again and "
                "again with an envelope of %s B (6,400 attributes on the Envelope, 3,500 empty Body elements before "
                "the one that names the operation), read as they come, for 60 s: %s; %.1f cores") % (
            format(len(body), ","), answered([a for r in results for a in r]),
            (svc.cpu_seconds() - cpu) / (time.time() - start))
    return with_honest(svc, doc, 60, flood, logins=True)


def boundary_call(size, streamed):
    """A kept-alive TryQueryFirst of size bytes with its head, its envelope first and then
    an attachment of 'a's, under a boundary of 70 'a's (the longest RFC 2046 allows): a
    reader that steps one byte on after a mismatch compares some 70 bytes for each of the
    attachment's. streamed: the body in a write of its own after the head's."""
    boundary = b"a" * 70
    empty, ctype = multipart(envelope("TryQueryFirst", [("BrandName", "")], True), b"", boundary)
    # A head declaring a body of six digits' length, as these are.
    head = len(kept_alive("TryQueryFirst", b" " * 100_000, ctype=ctype)) - 100_000
    body = empty[0] + b"a" * (size - head - len(empty[0]) - len(empty[2])) + empty[2]
    request = kept_alive("TryQueryFirst", body, ctype=ctype)
    assert len(request) == size, len(request)
    return (request[:head], body) if streamed else request


def boundary_crowd(svc, doc, size, streamed, what):
    """320 connections, 10 from each of 32 addresses of their own, each calling
    TryQueryFirst with boundary_call(size, streamed) again and again on its connection,
    reading every answer as fast as it comes and reconnecting when the service ends it,
    for 60 s, beside an honest user who logs in."""
    request = boundary_call(size, streamed)

    def flood(deadline):
        cpu, start = svc.cpu_seconds(), time.time()
        results = crowd(320, lambda i: asking(svc.port, address(i // 10), request, 0, deadline))
        return ("320 connections, 10 from each of 32 addresses of their own, each calling TryQueryFirst again and "
                "again with a multipart body of %s B %s, its attachment of 'a's under a boundary of 70 'a's, read as "
                "they come, for 60 s: %s; %.1f cores") % (
            format(sum(len(p) for p in request) if streamed else len(request), ","), what,
            answered([a for r in results for a in r]), (svc.cpu_seconds() - cpu) / (time.time() - start))
    return with_honest(svc, doc, 60, flood, logins=True)


def flood_boundary(svc, doc):
    # 320 kept-alive connections from 32 addresses of their own call TryQueryFirst with a
    # multipart body of 128 KiB with its head, all of it in one write, again and again for
    # 60 s: its attachment of 'a's under a boundary of 70 'a's.
    return boundary_crowd(svc, doc, 128 * 1024, False, "(with its head, in one write)")


def flood_boundary_streamed(svc, doc):
    # The same crowd with calls of 512 KiB, each body in a write of its own after its head,
    # read by the service as it comes.
    return boundary_crowd(svc, doc, 512 * 1024, True, "(its body in a write after its head's)")


def made_up_call(port, n, kind):
    """The n-th call of a caller without an account, from an address of its own, naming a
    key no one has: a phone login with a new number and the code 000000 (kind 0), an account
    login with a new code and a wrong password (1), or a task list of a new code (2). How it
    was answered."""
    key = "%09d" % n
    if kind == 0:
        op, fields = "Login2022手机", [("BrandName", ""), ("MP", "13" + key), ("VC", "000000"), ("CIPC", ""),
                                       ("Reserved1", ""), ("Reserved2", "")]
    elif kind == 1:
        op, fields = "Login2022帐号", [("BrandName", ""), ("UserCode", "x" + key), ("PW", "guess"), ("CIPC", ""),
                                       ("Reserved1", ""), ("Reserved2", "")]
    else:
        op, fields = "QueryInstInfos", [("UserCode", "x" + key), ("PW", "guess"), ("CIPC", "")]
    line, _, _, head = call(port, op, fields, source=address(n))
    text = head.decode("utf-8", "replace")
    return ("%s: %s" % (op, "busy" if "服务正忙" in text else
                        "refused" if "<return>false</return>" in text or "帐号或密码" in text else
                        (field(head, "faultstring") or line)[:60]),)


def flood_made_up_keys(svc, doc):
    # 16 callers without an account, each call from another address, each naming a key no
    # one has, for 60 s: 12 send a new number in a phone login with the code 000000, 4 a new
    # account code in a login or a task list with a wrong password, in turn (each of these
    # waits for a password's hash, which the service makes two at a time). None names anything:
    # a count kept for one would guard nothing, and would stay an hour. The first calls
    # warm the service's workers and caches up, so what it keeps for each call is told by
    # its growth past the first 5 s.
    counter, answers, start = iter(range(1 << 30)), [], time.time()
    rss = [(0, svc.status("VmRSS"))]
    warm = threading.Timer(5, lambda: rss.append((len(answers), svc.status("VmRSS"))))
    warm.start()

    def caller(i):
        while time.time() < start + 60:
            n = next(counter)
            answers.append(made_up_call(svc.port, n, 0 if i < 12 else 1 + n % 2))
    crowd(16, caller)
    warm.join()
    rss.append((len(answers), svc.status("VmRSS")))
    (_, first), (warmed, after5), (calls, end) = rss
    return ("16 callers without an account, each call from another address and naming a new number or account code, "
            "for 60 s: %d calls: %s; resident memory %.1f MB at the start, %.1f MB after 5 s (%d calls), %.1f MB at "
            "the end (%+.0f B a call past the first 5 s)") % (
        calls, tally(answers), first / 1e6, after5 / 1e6, warmed, end / 1e6, (end - after5) / max(1, calls - warmed))


def flood_every_op(svc, doc):
    # Every operation of the interface in turn, 16 calls at once from addresses of their
    # own, each as large as the operation may be: a light call's envelope padded to about
    # 500 KB, an upload with a 60 MB attachment, a load or copy of a 16 MB task. Prints
    # how each was answered and the service's peak after it.
    data = payload(doc, remark_chars=8_300_000, seed=9)
    assert upload(svc, "大任务", data)
    pad = "x" * 500_000
    mine = [("UserCode", FLOODER), ("PW", FLOODER_PASSWORD), ("CIPC", "")]
    ops = [
        ("TryQueryFirst", [("BrandName", pad)]), ("QueryClientIPCity", []),
        ("TrySendDuanxin_VerificationCode", [("BrandName", ""), ("MP", "13800138000"), ("Purpose", "找回"),
                                             ("Note", pad)]),
        ("RetrieveUCPW", [("BrandName", ""), ("MP", "13800138000"), ("VC", pad)]), ("SubmitMP", [("VerifyText", pad)]),
        ("Login2022帐号", [("BrandName", ""), ("UserCode", FLOODER), ("PW", FLOODER_PASSWORD), ("CIPC", ""),
                         ("Reserved1", pad), ("Reserved2", "")]),
        ("Login2022手机", [("BrandName", ""), ("MP", "13800138000"), ("VC", "123456"), ("CIPC", ""),
                         ("Reserved1", pad), ("Reserved2", "")]),
        ("Logout", [("UserCode", "x1"), ("PW", "guess"), ("CIPC", pad)]),
        ("ChangePassword", [("UserCode", "x2"), ("PW", "guess"), ("CIPC", ""), ("NewPW", pad)]),
        ("LeaveWord", mine + [("Message", pad)]), ("LLIALSwitch", [("UserCode", FLOODER), ("PW", FLOODER_PASSWORD),
                                                                 ("CIPC", pad)]),
        ("任务存档存满处理方式Set", mine + [("Mode", "0")]), ("QueryInstInfos", mine),
        ("NewInstNoStoraged", mine + [("InstName", pad), ("Names", "")]),
        ("LoadInst", mine + [("InstName", "大任务"), ("Purpose", "打开任务")]),
        ("LoadInstLatest", mine + [("Purpose", "打开任务"), ("CTID", ""), ("InstName", ""), ("Living", "false")]),
        ("MakeInstLiving", mine + [("InstName", pad)]), ("CopyInst", mine + [("InstName", "大任务"), ("NewName", "副本")]),
        ("DeleteInst", mine + [("InstName", "无此任务" + pad)]), ("ExecInst", mine + [("InstName", "大任务"), ("Note", pad)]),
    ]
    attachment = os.urandom(60 << 20)
    uploads = [("NewInst", mine + [("InstName", "新任务"), ("Living", "true"), ("Purpose", "新建任务")]),
               ("SaveInst", mine + [("InstName", "大任务")])]
    lines = []
    for k, (op, fields) in enumerate(ops + uploads):
        if op in ("NewInst", "SaveInst"):
            parts, ctype = multipart(envelope(op, fields, True), attachment)
            results = crowd(16, lambda i: call(svc.port, op, None, parts, ctype, source="127.0.%d.%d" % (40 + k, i + 1)))
        else:
            results = crowd(16, lambda i: call(svc.port, op, fields, source="127.0.%d.%d" % (40 + k, i + 1)))
        said = [(r[0] + (": " + (field(r[3], "faultstring") or field(r[3], "Answer"))[:24]
                         if b"<return>true</return>" not in r[3] else ""),) for r in results]
        lines.append("%s (%.1f MB each): %s; peak so far %.0f MB" % (
            op, (sum(len(p) for p in parts) if op in ("NewInst", "SaveInst") else len(envelope(op, fields))) / 1e6,
            tally(said), svc.status("VmHWM") / 1e6))
    return "16 calls at once of every operation, each as large as it may be:\n    " + "\n    ".join(lines)


def flood_slow_readers(svc, doc):
    # The flooder's 16 connections from one address read its 10 MB task at 4,150 B/s with
    # an 8 KB receive buffer, each starting again once its answer ends, for 120 s.
    data = payload(doc, remark_chars=5_000_000, seed=7)
    assert upload(svc, "大任务", data)
    def reader(deadline):
        rounds = []
        while time.time() < deadline:
            line, size, _ = slow_load(svc.port, "大任务", "127.0.12.1", 4150, 8192, deadline)
            # An answer that began only as the crowd ended, its first bytes all it read,
            # was let in by the readers that went.
            rounds.append(("whole" if size > len(data) else
                           line if not line.startswith("HTTP/1.1 200") else
                           "cut" if time.time() < deadline else
                           "still reading at the end" if size > 100000 else "let in as the others went",))
        return rounds
    return with_honest(svc, doc, 120, lambda deadline: (
        "16 slow readers of one account's %.1f MB task at 4,150 B/s for 120 s: %s" % (
            len(data) / 1e6, tally([a for r in crowd(16, lambda i: reader(deadline)) for a in r]))))


def flood_slow_declared(svc, doc):
    # 2 connections from one address declare 48 MiB SaveInst bodies and send 4,400 B/s,
    # for 120 s.
    store(svc.port, "慢传", payload(doc))
    parts, ctype = multipart(envelope("SaveInst", task_call("SaveInst", "慢传"), True), b"")
    def sender(deadline):
        s = connect(svc.port, "127.0.13.1")
        s.sendall(request_head("SaveInst", ctype, 48 << 20) + parts[0])
        sent = len(parts[0])
        try:
            while time.time() < deadline:
                s.sendall(b"\0" * 440)
                sent += 440
                time.sleep(0.1)
            s.setblocking(False)
            line = s.recv(200).split(b"\r\n")[0].decode("latin-1") or "still open"
        except OSError as e:
            line = "still open" if isinstance(e, BlockingIOError) else "(%s)" % type(e).__name__
        s.close()
        return "%s after %.1f MB" % (line, sent / 1e6)
    return with_honest(svc, doc, 120, lambda deadline: "2 bodies declaring 48 MiB sent at 4,400 B/s for 120 s: " +
                       "; ".join(crowd(2, lambda i: sender(deadline))))


def flood_slow_steps(svc, doc):
    # One LoadInst of a 5 MB task read at 16,000 B/s with the system's own socket buffers,
    # which show the service progress in large steps.
    data = payload(doc, remark_chars=2_600_000, seed=8)
    assert upload(svc, "大任务", data)
    line, size, took = slow_load(svc.port, "大任务", "127.0.14.1", 16000)
    return "LoadInst of a %.2f MB task read at 16,000 B/s: %s, %.2f MB of the answer (%s) in %.0f s" % (
        len(data) / 1e6, line, size / 1e6, "whole" if size > len(data) else "cut short", took)


def flood_parallel_loads(svc, doc):
    # 6 clients of the flooder load its task of 16.6 MB inflated over and over for 30 s.
    data = payload(doc, remark_chars=8_300_000, seed=9)
    assert upload(svc, "大任务", data)
    def loader(i, deadline):
        answers = []
        while time.time() < deadline:
            line, size, _ = slow_load(svc.port, "大任务", "127.0.15.%d" % (i + 1), 0)
            answers.append(("whole" if size > len(data) else line,))
        return answers
    return with_honest(svc, doc, 30, lambda deadline: "6 clients loading one account's %.1f MB task for 30 s: %s" % (
        len(data) / 1e6, tally([a for r in crowd(6, lambda i: loader(i, deadline)) for a in r])))


def grown(doc, days, periods, teachers):
    """The task with a calendar of days working days of periods periods each and as many
    more teachers (copies of its first under names of their own), without plan items: a
    task of a few megabytes that the program takes far more to read, as it makes cells for
    every period of every teacher."""
    d = json.loads(doc)
    c = d["Calen"]
    c["天数"] = days
    c["DayIDs"] = ",".join(str(i + 1) for i in range(days))
    c["DayTitles"] = ",".join("第%d天" % (i + 1) for i in range(days))
    q = periods // 4
    c["早节数"], c["上午节数"], c["下午节数"], c["晚节数"] = q, q, q, periods - 3 * q
    c["上午补课日次"] = c["下午补课日次"] = "0" * days
    c["作息时间"] = ",".join(["1" * periods] * days)
    d["Teachers"] += [dict(d["Teachers"][0], Name="加%d" % i) for i in range(teachers)]
    d["Elems"], d["Patts"] = [], []
    return json.dumps(d, ensure_ascii=False, indent=2)


def largest(doc, seed):
    """The payload of the task with a remark that fills it to the largest text the service
    takes (16 MiB as UTF-16)."""
    bare = re.sub(r'"SS节次起止时间标签"\s*:\s*"[^"]*"', '"SS节次起止时间标签": ""', doc, count=1)
    return payload(doc, remark_chars=(16 * 1024 * 1024 - 64 - 2 - len(bare.encode("utf-16-le"))) // 2, seed=seed)


def save_crowd(svc, doc, deadline, datas):
    """One client per payload saving it over a task of its own, again and again until
    deadline, each from an address of its own: what each save was answered."""
    def saver(i):
        name = "上传%d" % i
        assert upload(svc, name, payload(doc))
        fields = [("UserCode", FLOODER), ("PW", FLOODER_PASSWORD), ("CIPC", ""), ("InstName", name)]
        parts, ctype = multipart(envelope("SaveInst", fields, True), datas[i])
        answers = []
        while time.time() < deadline:
            line, _, _, head = call(svc.port, "SaveInst", None, parts, ctype, source="127.0.16.%d" % (i + 1))
            answers.append(("saved" if b"<return>true</return>" in head else
                            "refused: " + (field(head, "Answer") or field(head, "faultstring") or line)[:48],))
        return answers
    return tally([a for r in crowd(len(datas), saver) for a in r])


def flood_big_uploads(svc, doc):
    # 4 clients of one account save the largest task the service takes (its text filled to
    # the limit by a remark of random characters) over and over for 30 s.
    datas = [largest(doc, seed=10 + i) for i in range(4)]
    return with_honest(svc, doc, 30, lambda deadline: (
        "4 clients saving a task of %.1f MB (16 MiB of text) for 30 s: %s" % (
            len(datas[0]) / 1e6, save_crowd(svc, doc, deadline, datas))))


def flood_heavy_uploads(svc, doc):
    # 4 clients of one account save a task of a few megabytes whose reading takes the
    # program gigabytes (7 days of 100 periods, 3,000 more teachers) over and over for 30 s.
    text = grown(doc, 7, 100, 3000)
    data = payload(text)
    return with_honest(svc, doc, 30, lambda deadline: (
        "4 clients saving a task of %.1f MB of text that takes gigabytes to read, for 30 s: %s" % (
            len(text.encode("utf-16-le")) / 1e6, save_crowd(svc, doc, deadline, [data] * 4))))


class MemorySampler(threading.Thread):
    """The resident memory of the service and of the processes it started (its task
    checks), sampled every 10 ms: the peak of the sum, and of the checks alone."""

    def __init__(self, pid):
        super().__init__(daemon=True)
        self.pid, self.stop, self.peak, self.peak_checks = pid, threading.Event(), 0, 0
        self.peak_files, self.peak_threads = 0, 0

    def handles(self):
        """Every tenth sample: the service's open files and threads."""
        try:
            self.peak_files = max(self.peak_files, len(os.listdir("/proc/%d/fd" % self.pid)))
            self.peak_threads = max(self.peak_threads, len(os.listdir("/proc/%d/task" % self.pid)))
        except OSError:
            pass

    @staticmethod
    def rss(pid):
        try:
            return proc_status(pid, "VmRSS")
        except OSError:  # the check ended meanwhile
            return 0

    def children(self):
        found = []
        try:
            for task in os.listdir("/proc/%d/task" % self.pid):
                with open("/proc/%d/task/%s/children" % (self.pid, task)) as f:
                    found += [int(p) for p in f.read().split()]
        except OSError:
            pass
        return found

    def run(self):
        for n in itertools.count():
            if self.stop.is_set():
                break
            if n % 10 == 0:
                self.handles()
            checks = sum(self.rss(p) for p in self.children())
            self.peak = max(self.peak, self.rss(self.pid) + checks)
            self.peak_checks = max(self.peak_checks, checks)
            self.stop.wait(0.01)


FLOODS = {"ipcity": flood_ipcity, "light": flood_light, "newinst": flood_newinst, "slow-idle": flood_slow_idle,
          "slow-body": flood_slow_body, "slow-answer": flood_slow_answer, "copy": flood_copy,
          "copy-real": flood_copy_real, "hashes": flood_hashes, "outbox": flood_outbox, "owner": flood_owner,
          "guessers": flood_guessers, "strangers": flood_strangers, "table-heads": flood_table_heads,
          "table-strangers": flood_table_strangers, "every-op": flood_every_op, "slow-readers": flood_slow_readers, "slow-declared": flood_slow_declared,
          "slow-steps": flood_slow_steps, "parallel-loads": flood_parallel_loads, "big-uploads": flood_big_uploads,
          "heavy-uploads": flood_heavy_uploads, "pipelined": flood_pipelined, "keepalive": flood_keepalive,
          "taken-early": flood_taken_early, "stop-reading": flood_stop_reading, "gave-way": flood_gave_way,
          "ranged": flood_ranged, "long-brand": flood_long_brand, "brotli": flood_brotli,
          "wide-envelope": flood_wide_envelope, "boundary": flood_boundary,
          "boundary-streamed": flood_boundary_streamed, "made-up-keys": flood_made_up_keys}



def main():
    args = sys.argv[1:]
    settings = args[args.index("--") + 1:] if "--" in args else []
    args = args[: args.index("--")] if "--" in args else args
    if len(args) < 2 or args[0] in ("-h", "--help") or any(a not in FLOODS for a in args[2:]):
        print(__doc__)
        return 0 if args[:1] in (["-h"], ["--help"]) else 2
    exe, task, chosen = args[0], args[1], args[2:] or list(FLOODS)
    # The crowds hold more sockets than a desktop session's limit: the tool may.
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    with open(task, encoding="utf-8") as f:
        doc = f.read()
    for name in chosen:
        svc = Service(exe, settings)
        by = Bystander(svc.port)
        sampler = MemorySampler(svc.proc.pid)
        try:
            base = svc.status("VmRSS")
            by.start()
            sampler.start()
            what = FLOODS[name](svc, doc)
            by.stop.set()
            sampler.stop.set()
            by.join()
            sampler.join()
            print("%s: %s\n  peak RSS %.0f MB (%.0f MB at start), with its task checks %.0f MB (checks alone %.0f MB);"
                  " peak open files %d of %d, threads %d; %s" % (
                      name, what, svc.status("VmHWM") / 1e6, base / 1e6, sampler.peak / 1e6,
                      sampler.peak_checks / 1e6, sampler.peak_files, SERVICE_FILES, sampler.peak_threads,
                      by.report()), flush=True)
        finally:
            svc.stop()


if __name__ == "__main__":
    sys.exit(main())
