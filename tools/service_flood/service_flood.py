#!/usr/bin/env python3
"""Floods a zo-service on this machine with the kinds of calls that cost a service its
memory or cut honest slow clients, and reports the service's peak resident memory
(VmHWM), what the flood's calls were answered, and how long a bystander's light calls
waited meanwhile. Each flood runs against a fresh service over a fresh data folder, so
the peak is that flood's.

    service_flood.py ZO_SERVICE TASK.json [FLOOD ...] [-- SERVICE SETTINGS ...]

FLOOD is one of: ipcity, light, newinst, slow-idle, slow-body, slow-answer (all by default).
TASK.json is a task document (e.g. tests/engine/fixtures/small_school_2w.json).
Memory is read from /proc; every connection goes to loopback addresses only, and each
flood ends by itself.
"""
import os
import random
import re
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time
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


def multipart(env, data):
    """The body and content type of a call carrying one attachment; data may be large,
    so the parts are given as pieces to send in turn rather than joined."""
    b = b"flood-boundary-7f3a"
    head = b"--" + b + b"\r\nContent-Type: text/xml; charset=utf-8\r\nContent-ID: <root@zo>\r\n\r\n" + env
    head += b"\r\n--" + b + b"\r\nContent-Type: application/octet-stream\r\nContent-ID: <att0@zo>\r\n\r\n"
    tail = b"\r\n--" + b + b"--\r\n"
    ctype = 'multipart/related; type="text/xml"; start="<root@zo>"; boundary="%s"' % b.decode()
    return [head, data, tail], ctype


def request_head(op, ctype, length, extra=""):
    action = "urn:srIntf-ISr#" + op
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


class Service:
    def __init__(self, exe, settings):
        self.dir = tempfile.TemporaryDirectory()
        r = subprocess.run([exe, "--data", self.dir.name, "--add-user", USER], input=PASSWORD + "\n",
                           text=True, capture_output=True)
        assert r.returncode == 0, r.stderr
        self.proc = subprocess.Popen([exe, "--data", self.dir.name, "--listen", "127.0.0.1:0"] + settings,
                                     stdout=subprocess.PIPE, text=True)
        self.port = int(re.search(r":(\d+)\s*$", self.proc.stdout.readline()).group(1))

    def status(self, key):
        with open("/proc/%d/status" % self.proc.pid) as f:
            for line in f:
                if line.startswith(key + ":"):
                    return int(line.split()[1]) * 1024
        return 0

    def stop(self):
        self.proc.kill()
        self.proc.wait()
        self.dir.cleanup()


def connect(port, source="127.0.0.1", timeout=120):
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.settimeout(timeout)
    s.bind((source, 0))
    s.connect(("127.0.0.1", port))
    return s


def read_answer(s, rate=0):
    """The answer's status line and its length; rate: bytes a second to read at."""
    got = bytearray()
    start = time.time()
    try:
        while True:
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


def flood_ipcity(port, doc):
    data = os.urandom(63 << 20)
    parts, ctype = multipart(envelope("QueryClientIPCity", []), data)
    results = crowd(48, lambda i: call(port, "QueryClientIPCity", None, parts, ctype, source="127.0.5.%d" % (i // 8 + 1)))
    return "48 × QueryClientIPCity with a 63 MB attachment: " + tally(results)


def flood_newinst(port, doc):
    data = payload(doc, pad_to=64 << 20)
    fields = lambda i: task_call("NewInst", "洪水%d" % i, [("Living", "true"), ("Purpose", "新建任务")])
    results = crowd(32, lambda i: call(port, "NewInst", None, *multipart(envelope("NewInst", fields(i), True), data),
                                       source="127.0.6.%d" % (i // 8 + 1)))
    return "32 × NewInst of %.1f MB: %s" % (len(data) / 1e6, tally(results))


def flood_slow_idle(port, doc):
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


def flood_slow_body(port, doc):
    store(port, "慢传", payload(doc))
    data = payload(doc, remark_chars=175000, seed=3)
    parts, ctype = multipart(envelope("SaveInst", task_call("SaveInst", "慢传"), True), data)
    size = sum(len(p) for p in parts)
    line, _, took, head = call(port, "SaveInst", None, parts, ctype, pace=(500, 0.1))
    return "one %.0f KB SaveInst sent at 5,000 B/s: %s (%s) after %.1f s; %s" % (
        size / 1e3, line, "saved" if b"<return>true</return>" in head else "not saved", took,
        head[head.find(b"\r\n\r\n") + 4:][:200].decode("utf-8", "replace") if not line.endswith("200 OK") else "")


def flood_slow_answer(port, doc):
    data = payload(doc, remark_chars=5_300_000, seed=4)
    store(port, "大任务", data)
    line, size, took, _ = call(port, "LoadInst", task_call("LoadInst", "大任务", [("Purpose", "打开任务")]),
                               rate=200_000)
    return "LoadInst of a %.1f MB payload read at 200 KB/s: %s, %.1f MB of the answer in %.1f s" % (
        len(data) / 1e6, line, size / 1e6, took)


def flood_light(port, doc):
    # As large as a light call may be: a message of some 480 KB of Chinese text.
    message = "留言" * 80000
    fields = [("UserCode", "nobody"), ("PW", "wrong-password"), ("CIPC", ""), ("Message", message)]
    results = crowd(128, lambda i: call(port, "LeaveWord", fields, source="127.0.9.%d" % (i // 8 + 1)))
    return "128 × LeaveWord of %.0f KB: %s" % (len(envelope("LeaveWord", fields)) / 1e3, tally(results))


FLOODS = {"ipcity": flood_ipcity, "light": flood_light, "newinst": flood_newinst, "slow-idle": flood_slow_idle,
          "slow-body": flood_slow_body, "slow-answer": flood_slow_answer}


def main():
    args = sys.argv[1:]
    settings = args[args.index("--") + 1:] if "--" in args else []
    args = args[: args.index("--")] if "--" in args else args
    exe, task, chosen = args[0], args[1], args[2:] or list(FLOODS)
    with open(task, encoding="utf-8") as f:
        doc = f.read()
    for name in chosen:
        svc = Service(exe, settings)
        by = Bystander(svc.port)
        try:
            base = svc.status("VmRSS")
            by.start()
            what = FLOODS[name](svc.port, doc)
            by.stop.set()
            by.join()
            print("%s: %s\n  peak RSS %.0f MB (%.0f MB at start); %s" % (
                name, what, svc.status("VmHWM") / 1e6, base / 1e6, by.report()), flush=True)
        finally:
            svc.stop()


if __name__ == "__main__":
    main()
