#!/usr/bin/env bash
# Installs what is missing, builds Release and starts the program with the local service
# inside it. The first time, when that service has no account yet, it asks here for a
# user code and a password and creates the account, so the login window has one to use.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build=${ZO_BUILD_DIR:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZO_BUILD_TESTS=OFF
cmake --build "$build"
program="$build/app/zopk"
service="$build/service/zo-service"
data="$build/app/service-data"  # where zopk keeps the local service's data by default

accounts=$("$service" --data "$data" --count-accounts)
if [ "$accounts" = 0 ]; then
  if [ ! -t 0 ]; then
    echo "本地服务还没有帐号：请在终端中运行 scripts/run.sh 以创建帐号。" >&2
    exit 1
  fi
  echo "本地服务还没有帐号，请创建一个。"
  while :; do
    read -r -p "帐号（字母、数字或 _ . @ -）：" code
    read -r -s -p "密码：" password; echo
    read -r -s -p "再输一遍：" again; echo
    if [ "$password" != "$again" ]; then echo "两次输入不一致，请重新输入。"; continue; fi
    if printf '%s\n' "$password" | "$service" --data "$data" --add-user "$code"; then break; fi
  done
  unset password again
fi
exec "$program" "$@"
