"""A standard SOAP toolkit reads the service description of a running zo-service and
calls operations through it. Exit 77 (skipped) only when the toolkit is not installed."""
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
USER, PASSWORD = "zeep", "口令123"


class Utf8Action(Plugin):
    """The Python HTTP stack sends header values as Latin-1; the interface's operation
    names are Chinese, so the action goes out as UTF-8 bytes, as the program sends it."""

    def egress(self, envelope, http_headers, operation, binding_options):
        http_headers["SOAPAction"] = http_headers["SOAPAction"].encode("utf-8")
        return envelope, http_headers


def payload(obj_text):
    return zlib.compress(b"\xff\xfe" + obj_text.encode("utf-16-le"))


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
        + payload('{"Remarks": "zeep"}') + b"\r\n--" + boundary.encode() + b"--\r\n"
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
        r = subprocess.run([EXE, "--data", data, "--add-user", USER], input=PASSWORD + "\n",
                           text=True, capture_output=True)
        assert r.returncode == 0, r.stderr
        server = subprocess.Popen([EXE, "--data", data, "--listen", "127.0.0.1:0"],
                                  stdout=subprocess.PIPE, text=True)
        try:
            root = re.search(r"listening on (http://\S+)", server.stdout.readline()).group(1)
            client = zeep.Client(root + "/wsdl/ISr", plugins=[Utf8Action()])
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
