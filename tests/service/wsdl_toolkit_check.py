"""A standard SOAP toolkit reads the service description of a running zo-service and
calls operations through it, the Chinese-named ones too: the toolkit sends each
operation's action as the description declares it. Exit 77 (skipped) only when the
toolkit is not installed."""
import re
import subprocess
import sys
import tempfile
import zlib

try:
    import requests
    import zeep
    from zeep import Plugin
except ImportError:
    print("python3-zeep is not installed")
    sys.exit(77)

EXE = sys.argv[1]
TASK = sys.argv[2]
USER, PASSWORD, MOBILE = "zeep", "口令123", "13800138000"


class SeenActions(Plugin):
    """Keeps the action of every request the toolkit sends."""

    def __init__(self):
        self.actions = []

    def egress(self, envelope, http_headers, operation, binding_options):
        self.actions.append(http_headers["SOAPAction"])
        return envelope, http_headers


def payload():
    with open(TASK, encoding="utf-8") as f:
        return zlib.compress(b"\xff\xfe" + f.read().encode("utf-16-le"))


def store_task(endpoint, name):
    """Stores one task with an attachment, written by hand (the toolkit sends none)."""
    boundary = "zeepcheckboundary"
    env = (
        '<?xml version="1.0" encoding="UTF-8"?>'
        '<soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/"><soap:Body>'
        '<ns1:NewInst xmlns:ns1="urn:srIntf-ISr"><UserCode>%s</UserCode><PW>%s</PW><CIPC/>'
        "<InstName>%s</InstName><Living>true</Living><Purpose>存档导入</Purpose>"
        '<Attachment href="cid:task"/></ns1:NewInst></soap:Body></soap:Envelope>' % (USER, PASSWORD, name)
    ).encode("utf-8")
    body = (
        b"--" + boundary.encode() + b"\r\nContent-Type: text/xml\r\nContent-ID: <root>\r\n\r\n" + env
        + b"\r\n--" + boundary.encode() + b"\r\nContent-Type: application/octet-stream\r\nContent-ID: <task>\r\n\r\n"
        + payload() + b"\r\n--" + boundary.encode() + b"--\r\n"
    )
    r = requests.post(
        endpoint,
        data=body,
        headers={
            "Content-Type": 'multipart/related; type="text/xml"; start="<root>"; boundary="%s"' % boundary,
            "SOAPAction": '"urn:srIntf-ISr#NewInst"',
        },
        timeout=30,
    )
    assert r.status_code == 200, r.text


def unpack(result):
    """A multipart answer comes as a message pack holding the result and the parts."""
    if hasattr(result, "root"):
        return result.root, list(result.attachments)
    return result, []


def main():
    with tempfile.TemporaryDirectory() as data:
        r = subprocess.run([EXE, "--data", data, "--add-user", USER, "--mobile", MOBILE], input=PASSWORD + "\n",
                           text=True, capture_output=True)
        assert r.returncode == 0, r.stderr
        server = subprocess.Popen([EXE, "--data", data, "--listen", "127.0.0.1:0"],
                                  stdout=subprocess.PIPE, text=True)
        try:
            root = re.search(r"listening on (http://\S+)", server.stdout.readline()).group(1)
            seen = SeenActions()
            client = zeep.Client(root + "/wsdl/ISr", plugins=[seen])
            svc = client.service

            res, parts = unpack(svc.TryQueryFirst(BrandName="品牌"))
            assert res["return"] is True, res
            assert res["Attachment"]["href"].startswith("cid:"), res
            config = zlib.decompress(parts[0].content).decode("utf-16")
            assert "ClientExeLegalVersion" in config, config[:200]

            login = getattr(svc, "Login2022帐号")
            res, parts = unpack(login(BrandName="", UserCode=USER, PW=PASSWORD, CIPC="", Reserved1="", Reserved2=""))
            assert res["return"] is True, res
            assert len(parts) == 1
            res, parts = unpack(login(BrandName="", UserCode=USER, PW="wrong", CIPC="", Reserved1="", Reserved2=""))
            assert res["return"] is False and res["Answer"], res

            # The phone login: the code comes from the outbox, as an administrator reads it.
            sent = svc.TrySendDuanxin_VerificationCode(BrandName="", MP=MOBILE, Purpose="手机直登", Note="")
            assert sent is True or sent["return"] is True, sent
            out = subprocess.run([EXE, "--data", data, "--outbox", MOBILE], text=True, capture_output=True).stdout
            code = re.search(r"验证码为(\d{6})", out).group(1)
            phone = getattr(svc, "Login2022手机")
            res, parts = unpack(phone(BrandName="", MP=MOBILE, VC=code, CIPC="", Reserved1="", Reserved2=""))
            assert res["return"] is True and len(parts) == 1, res

            getattr(svc, "任务存档存满处理方式Set")(UserCode=USER, PW=PASSWORD, CIPC="", Mode=0)

            # Every action the toolkit sent is a URI in the header: ASCII, the Chinese
            # names percent-encoded as UTF-8.
            for action in seen.actions:
                action.encode("ascii")
            assert '"urn:srIntf-ISr#Login2022%E5%B8%90%E5%8F%B7"' in seen.actions, seen.actions

            store_task(root + "/soap/ISr", "工具包任务")
            infos = svc.QueryInstInfos(UserCode=USER, PW=PASSWORD, CIPC="")
            items = infos["item"] if not isinstance(infos, list) else infos
            assert [i["Name"] for i in items] == ["工具包任务"], infos
            assert items[0]["Living"] is True and items[0]["LastPostTime"] is not None, infos
        finally:
            server.kill()
            server.wait()
    print("toolkit calls passed")


if __name__ == "__main__":
    main()
