"""nginx (Debian's nginx-light) as the e2e tests run it: one process (no master, no daemon) on a
free port of 127.0.0.1, serving a folder, with all it writes under a folder of the test's."""
import os
import shutil
import socket
import subprocess
import time

NGINX = os.environ.get("NGINX_BIN") or shutil.which("nginx") or next(
    (p for p in ("/usr/sbin/nginx", "/sbin/nginx") if os.path.exists(p)), None)
MISSING = "nginx is not installed (Debian package nginx-light; scripts/setup installs it)"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def stop(proc):
    """Ends a server the test started: terminated, killed if it does not go."""
    proc.terminate()
    try:
        proc.wait(10)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait(10)
    if proc.stdout:
        proc.stdout.close()


def start_nginx(test, run, root, http="", server=""):
    """Starts nginx serving `root`, its configuration, logs and temporary files in the new folder
    `run`, and answers its port; it is stopped when the test ends. `http` and `server` are more
    lines for the configuration's http and server blocks. A port taken between choosing it and
    nginx binding it costs a try; after five, the test fails with nginx's error log."""
    os.makedirs(run)
    for _ in range(5):
        port = free_port()
        with open(os.path.join(run, "nginx.conf"), "w") as f:
            f.write("daemon off;\nmaster_process off;\nworker_processes 1;\npid %(r)s/nginx.pid;\n"
                    "error_log %(r)s/error.log warn;\nevents { worker_connections 64; }\nhttp {\n%(http)s"
                    "  default_type application/octet-stream;\n"
                    "  client_body_temp_path %(r)s/body;\n  proxy_temp_path %(r)s/proxy;\n"
                    "  fastcgi_temp_path %(r)s/fastcgi;\n  uwsgi_temp_path %(r)s/uwsgi;\n"
                    "  scgi_temp_path %(r)s/scgi;\n"
                    "  server {\n    listen 127.0.0.1:%(p)d;\n    root %(root)s;\n%(server)s  }\n}\n"
                    % {"r": run, "p": port, "root": root, "http": http, "server": server})
        proc = subprocess.Popen([NGINX, "-p", run, "-c", os.path.join(run, "nginx.conf"), "-e",
                                 os.path.join(run, "error.log")], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Up once it accepts; a failed bind ends the process.
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline and proc.poll() is None:
            try:
                socket.create_connection(("127.0.0.1", port), timeout=1).close()
                test.addCleanup(stop, proc)
                return port
            except OSError:
                time.sleep(0.02)
        if proc.poll() is None:
            proc.kill()
        proc.wait(10)
    log = os.path.join(run, "error.log")
    with open(log) if os.path.exists(log) else open(os.devnull) as f:
        test.fail("nginx did not start:\n" + f.read())
