#!/usr/bin/env bash
# Installs what is missing, builds Release and starts the program with the local service
# inside it. The first time, when that service has no account yet, it asks here for a
# user code and a password and creates the account, so the login window has one to use.
set -euo pipefail
# Folders named in the arguments are taken from where the command was given.
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
build=${ZO_BUILD_DIR:-$root/build/release}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZO_BUILD_TESTS=OFF
cmake --build "$build"
program="$build/app/zopk"
service="$build/service/zo-service"
# Where zopk keeps the local service's data: beside the program, in the base folder
# (--base DIR), or where --service-data names; none with a service outside (--service).
data="$build/app/service-data"
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  case "${args[i]}" in
    --base) data="${args[i + 1]:-}/service-data" ;;
    --service-data) data="${args[i + 1]:-}"; break ;;
    --service) exec "$program" "$@" ;;
  esac
done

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
