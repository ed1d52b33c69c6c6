#!/usr/bin/env bash
# The Windows checks: prelvan-cli.exe under Wine against the Linux prelvan-cli on the same inputs
# (output, messages, exit status and every file written compared byte for byte), the file cases
# of Windows, and the installer.
#   windows-checks.sh LINUX_CLI WINDOWS_BUILD GENERATOR [INSTALLER]
# Differences a platform has a right to (the system's own error texts) are turned into the Linux
# texts by tests/windows/platform-texts.sed before the comparison; everything else must match.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
linux_cli=$(realpath "$1")
exe=$(realpath "$2/src/cli/prelvan-cli.exe")
helpers=$(realpath "$2/tests/windows")
generate=$(realpath "$3")
installer=${4:+$(realpath "$4")}
texts=$root/tests/windows/platform-texts.sed

work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  wineserver -k >/dev/null 2>&1
  chmod -R u+w "$work" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
wineboot -i >/dev/null 2>&1
wineserver -p >/dev/null 2>&1 # one server for every run: each start then takes a fraction of a second

failures=0
passed=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
pass() { passed=$((passed + 1)); }

# The inputs: the project's own programs and programs of each dialect from the generator.
data=$work/data
mkdir -p "$data"
cp docs/plot-example.nc "$data/"
printf 'N10 G01 X5\nN20 G00\r\n\r\nG01 X7\r' >"$data/small.nc"
printf 'G1X1\n\nG1X-\n' >"$data/bad-number.nc"
printf 'G41X1Y1\nG2I+J1\n' >"$data/compensation.nc"
: >"$data/empty.nc"
printf 'N1 G1 X1\n(\xcf\xf0\xee\xe3\xf0\xe0\xec\xec\xe0)\nN2 G1 X2\n' >"$data/cp1251.nc"
for dialect in pc vm mayak; do
  "$generate" --dialect "$dialect" --lines 20000 --seed 1 -o "$data/$dialect.nc"
done
"$generate" --dialect pc --lines 20000 --seed 2 --comments 10 --comment-length 60 --radius 10 -o "$data/hand.nc"

# same NAME STDIN ARGS...: runs both programs in copies of the inputs, with STDIN as standard
# input, and compares what they print, their exit status and the folder they leave.
same() {
  local name=$1 input=$2 side
  shift 2
  for side in linux windows; do
    rm -rf "${work:?}/$side/$name"
    mkdir -p "$work/$side/$name"
    cp -r "$data/." "$work/$side/$name/"
  done
  (cd "$work/linux/$name" && "$linux_cli" "$@" <"$input" >../"$name.out" 2>../"$name.err"; echo $? >../"$name.status")
  (cd "$work/windows/$name" && wine "$exe" "$@" <"$input" >../"$name.out" 2>../"$name.err"; echo $? >../"$name.status")
  sed -i -f "$texts" "$work/windows/$name.err"
  local what differs=""
  for what in out err status; do
    cmp -s "$work/linux/$name.$what" "$work/windows/$name.$what" || differs+=" $what"
  done
  diff -r -q "$work/linux/$name" "$work/windows/$name" >/dev/null || differs+=" files"
  if [ -n "$differs" ]; then
    fail "$name: differs in$differs ($*)"
    diff "$work/linux/$name.err" "$work/windows/$name.err" | head -5
  else
    pass
  fi
}

echo "-- the command-line cases, against the Linux build"
none=/dev/null
same version $none --version
same help $none --help
same no-command $none
for input in small plot-example pc vm mayak hand cp1251; do
  same "process-$input" $none process "$input.nc"
done
for conversion in none pc-mayak pc-vm vm-mayak mayak-vm; do
  source=pc
  case $conversion in vm-*) source=vm ;; mayak-*) source=mayak ;; esac
  same "conversion-$conversion" $none process --conversion "$conversion" -o out.nc "$source.nc"
  same "conversion-$conversion-hand" $none process --conversion "$conversion" -o out.nc hand.nc
done
same keep-spaces $none process --keep-spaces pc.nc
same keep-numbers $none process --keep-numbers --conversion pc-vm pc.nc
same keep-empty $none process --keep-empty -o out.nc small.nc
same keep-all $none process --keep-spaces --keep-numbers --keep-empty --conversion pc-mayak -o out.nc pc.nc
same nothing-to-do $none process --keep-spaces --keep-numbers --keep-empty small.nc
same standard-input "$data/small.nc" process --conversion pc-mayak
same standard-input-dash "$data/pc.nc" process --conversion pc-vm -o out.nc -
same empty-input $none process empty.nc
same bad-number $none process --conversion pc-mayak -o out.nc bad-number.nc
same compensation $none process --conversion pc-vm compensation.nc
same process-check $none process --conversion pc-vm --check -o out.nc pc.nc
same process-check-hand $none process --conversion pc-mayak --check --tolerance 0.01 hand.nc
same dialect-mismatch $none process --conversion vm-mayak pc.nc
same split $none split --size 7 --output-dir . pc.nc
same split-zero $none split --size 0 --output-dir . small.nc
same split-standard-input "$data/vm.nc" split --size 20 --output-dir .
same split-empty $none split --size 1 --output-dir . empty.nc
same split-own-part "$data/small.nc" split --size 0 --output-dir . 1.txt
same plot-missing $none plot --dialect pc nosuch.nc
same plot $none plot --dialect pc -o plot.svg plot-example.nc
for dialect in pc vm mayak; do
  same "plot-$dialect" $none plot "$dialect.nc"
done
same plot-cannot-tell $none plot plot-example.nc
"$linux_cli" process --conversion pc-vm -o "$data/pc-vm.nc" "$data/pc.nc"
"$linux_cli" process --conversion pc-mayak -o "$data/pc-mayak.nc" "$data/pc.nc"
same check-same $none check --from pc --to vm pc.nc pc-vm.nc
same check-auto $none check pc.nc pc-mayak.nc
same check-differs $none check --from pc --to pc pc.nc hand.nc
same unknown-option $none process --fast
same unknown-conversion $none process --conversion pc-fanuc
same missing-value $none process --conversion
same missing-input $none process nosuch.nc
same two-inputs $none process pc.nc vm.nc
same split-no-size $none split --output-dir . pc.nc
same split-bad-size $none split --size 7x --output-dir . pc.nc
same split-no-folder $none split --size 7 --output-dir nosuch pc.nc
same unknown-command $none convert pc.nc
same tolerance-without-check $none process --tolerance 1 pc.nc

echo "-- the serial transfer (no serial hardware here: what can be checked without a line)"
same send-help $none send --help
same receive-help $none receive --help
same ports-help $none ports --help
same send-no-such-port $none send --port COM250 cp1251.nc
same receive-no-such-port $none receive --port COM250 -o in.nc
same send-7-bits $none send --port COM250 --data-bits 7 cp1251.nc

# The profiles' file where XDG_CONFIG_HOME points (a Windows path for the Windows build), damaged
# in one profile, and a profile that is not there; the file's name turned into the Linux one.
config=$work/config
mkdir -p "$config/Prelvan"
printf '[Маяк-600]\nport = COM250\n\n[Сломан]\nbaud = много\n' >"$config/Prelvan/machines.ini"
windows_config=$(winepath -w "$config" 2>/dev/null)
profiles() {
  local name=$1
  shift
  (cd "$data" && XDG_CONFIG_HOME=$config "$linux_cli" "$@" >"$work/$name.linux" 2>&1; echo "status $?" >>"$work/$name.linux")
  (cd "$data" && XDG_CONFIG_HOME=$windows_config wine "$exe" "$@" >"$work/$name.windows" 2>&1; echo "status $?" >>"$work/$name.windows")
  sed -i -f "$texts" -e "s|$(sed 's/[\\.|]/\\&/g' <<<"$windows_config")\\\\Prelvan\\\\machines.ini|$config/Prelvan/machines.ini|" \
    "$work/$name.windows"
  if cmp -s "$work/$name.linux" "$work/$name.windows"; then
    pass
  else
    fail "$name: differs ($*)"
    diff "$work/$name.linux" "$work/$name.windows" | head -5
  fi
}
profiles damaged-profile send --profile Маяк-600 --quiet cp1251.nc
profiles unknown-profile send --profile 'Нет такого' cp1251.nc

# Without XDG_CONFIG_HOME the file is the one under %APPDATA%.
app_data=$(winepath -u "$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')" 2>/dev/null)
mkdir -p "$app_data/Prelvan"
printf '[Станок]\nport = COM251\n' >"$app_data/Prelvan/machines.ini"
(cd "$data" && env -u XDG_CONFIG_HOME wine "$exe" send --profile Станок cp1251.nc 2>"$work/appdata.err")
status=$?
if [ "$status" -eq 2 ] && grep -q "^prelvan-cli: cannot open port COM251: no such device" "$work/appdata.err"; then
  pass
else
  fail "the profiles' file under %APPDATA% (status $status: $(cat "$work/appdata.err"))"
fi

# The COM ports of the registry, in natural order (Wine lists the serial devices it found).
wine reg add 'HKLM\HARDWARE\DEVICEMAP\SERIALCOMM' /v 'Serial10' /t REG_SZ /d COM10 /f >/dev/null 2>&1
wine reg add 'HKLM\HARDWARE\DEVICEMAP\SERIALCOMM' /v 'Serial2' /t REG_SZ /d COM2 /f >/dev/null 2>&1
ports=$(wine "$exe" ports 2>"$work/ports.err" | tr -d '\r')
status=$?
if [ "$status" -eq 0 ] && grep -qx COM10 <<<"$ports" && [ "$(sort -V <<<"$ports")" = "$ports" ] &&
  ! grep -qvx 'COM[0-9]*' <<<"$ports"; then
  pass
else
  fail "ports (status $status: $ports $(cat "$work/ports.err"))"
fi

# A send and a receive of a program with a Cyrillic comment through pseudo-terminals that Wine
# takes for COM5 and COM6 (HKLM\Software\Wine\Ports), byte for byte: what the controller gets is
# the file; what is received is what the Linux build receives from the same bytes.
if command -v python3 >/dev/null; then
  line=$work/line
  mkdir -p "$line/linux" "$line/windows"
  printf '%%\r\n(\xd4\xd0\xc5\xc7\xc0 D10)\r\nN1 G01 X1.5 F200\r\nN2 X2\r\nM30\r\n%%\r\n' >"$line/prog.nc"
  printf '\0\0\0\x12%%\n(\xd4\xd0\xc5\xc7\xc0 D10)\nN1 G01 X1.5\nN2 X2\nM30\n%%\n\x14' >"$line/source"
  python3 tests/windows/pty-line.py "$line/sink-name" sink "$line/sent" &
  sink=$!
  python3 tests/windows/pty-line.py "$line/source-name" source "$line/source" "$line/go" &
  source=$!
  python3 tests/windows/pty-line.py "$line/linux-name" source "$line/source" "$line/go-linux" &
  linux_source=$!
  for _ in $(seq 50); do [ -e "$line/sink-name" ] && [ -e "$line/source-name" ] && [ -e "$line/linux-name" ] && break; sleep 0.1; done
  wine reg add 'HKLM\Software\Wine\Ports' /v COM5 /t REG_SZ /d "$(cat "$line/sink-name")" /f >/dev/null 2>&1
  wine reg add 'HKLM\Software\Wine\Ports' /v COM6 /t REG_SZ /d "$(cat "$line/source-name")" /f >/dev/null 2>&1
  wineserver -k >/dev/null 2>&1 # the ports are mapped when Wine starts
  wineserver -p >/dev/null 2>&1
  (cd "$line" && wine "$exe" send --port COM5 --quiet prog.nc 2>"$line/send.err")
  status=$?
  wait "$sink"
  if [ "$status" -eq 0 ] && cmp -s "$line/sent" "$line/prog.nc"; then
    pass
  else
    fail "a send through COM5 (status $status: $(cat "$line/send.err"))"
  fi
  touch "$line/go-linux"
  (cd "$line/linux" && "$linux_cli" receive --port "$(cat "$line/linux-name")" --quiet -o in.nc 2>../linux.err)
  touch "$line/go-linux.done"
  touch "$line/go"
  (cd "$line/windows" && wine "$exe" receive --port COM6 --quiet -o in.nc 2>../windows.err)
  status=$?
  touch "$line/go.done"
  wait "$source" "$linux_source"
  if [ "$status" -eq 0 ] && [ -s "$line/linux/in.nc" ] && cmp -s "$line/linux/in.nc" "$line/windows/in.nc" &&
    cmp -s "$line/linux.err" "$line/windows.err"; then
    pass
  else
    fail "a receive through COM6 (status $status: $(cat "$line/windows.err"))"
  fi
else
  echo "   (no python3: the send and receive through a pseudo-terminal are not tried)"
fi

echo "-- files on Windows"
# A Cyrillic name in and out, and a split into a Cyrillic folder: the exact names, the same bytes.
cyrillic=$work/cyrillic
mkdir -p "$cyrillic/Части"
cp "$data/pc.nc" "$cyrillic/Программа.nc"
(cd "$cyrillic" && wine "$exe" process --conversion pc-vm -o "Результат ПК-ВМ.nc" "Программа.nc")
if cmp -s "$cyrillic/Результат ПК-ВМ.nc" "$data/pc-vm.nc"; then pass; else fail "a Cyrillic file name"; fi
(cd "$cyrillic" && wine "$exe" split --size 7 --output-dir "Части" "Программа.nc")
mkdir -p "$work/parts" && (cd "$work/parts" && "$linux_cli" split --size 7 --output-dir . "$data/pc.nc")
if diff -r -q "$cyrillic/Части" "$work/parts" >/dev/null; then pass; else fail "split into a Cyrillic folder"; fi

# A read-only target is refused and stays whole (a file without write permission is read-only
# to Wine).
readonly_dir=$work/readonly
mkdir -p "$readonly_dir"
printf 'old text\r\n' >"$readonly_dir/Старый.nc"
chmod a-w "$readonly_dir/Старый.nc"
(cd "$readonly_dir" && wine "$exe" process -o "Старый.nc" "$data/small.nc" 2>"$work/readonly.err")
status=$?
if [ "$status" -eq 1 ] && [ "$(cat "$readonly_dir/Старый.nc")" = $'old text\r' ] &&
  grep -q "the file is read-only" "$work/readonly.err" && ! ls -a "$readonly_dir" | grep -q '\.tmp$'; then
  pass
else
  fail "a read-only target (status $status: $(cat "$work/readonly.err"))"
fi

# A write that fails on the way (a full disk) leaves the old file whole: a small file system,
# where this machine lets us mount one.
full=$work/full
mkdir -p "$full"
if mount -t tmpfs -o size=256k tmpfs "$full" 2>/dev/null; then
  printf 'old text\r\n' >"$full/out.nc"
  (cd "$full" && wine "$exe" process -o out.nc "$data/pc.nc" 2>"$work/full.err")
  status=$?
  if [ "$status" -eq 1 ] && [ "$(cat "$full/out.nc")" = $'old text\r' ] && ! ls -a "$full" | grep -q '\.tmp$'; then
    pass
  else
    fail "a full disk (status $status: $(cat "$work/full.err"))"
  fi
  umount "$full"
else
  echo "   (no small file system can be mounted here: the full disk is not tried)"
fi

# A stop during a large write: Ctrl+Break through a console event where one can be sent, else
# the stop's removal of the temporary files on its own (Wine sends no console event to a
# program started without a console).
stop=$work/stop
mkdir -p "$stop"
"$generate" --dialect pc --lines 1500000 --seed 3 -o "$stop/big.nc"
printf 'old text\r\n' >"$stop/out.nc"
(cd "$stop" && wine "$helpers/send-stop.exe" 300 "$exe" process --conversion pc-vm -o out.nc big.nc \
  >/dev/null 2>"$work/stop.err")
status=$?
if grep -q "no console event sent" "$work/stop.err"; then
  echo "   (Wine sent no console event: the stop's removal is checked on its own)"
  (cd "$stop" && wine "$helpers/stop-cleanup.exe" "Стоп.nc")
  status=$?
  if [ "$status" -eq 0 ] && ! ls -a "$stop" | grep -q '\.tmp$' && [ ! -e "$stop/Стоп.nc" ]; then
    pass
  else
    fail "the stop's removal of temporary files (status $status)"
  fi
elif [ "$status" -eq 131 ] && [ "$(cat "$stop/out.nc")" = $'old text\r' ] && ! ls -a "$stop" | grep -q '\.tmp$'; then
  pass
else
  fail "a stop during a large write (status $status)"
fi

if [ -n "$installer" ]; then
  echo "-- the installer"
  program_files=$(wine cmd /c echo %ProgramFiles% 2>/dev/null | tr -d '\r')
  installed=$(winepath -u "$program_files\\Prelvan\\prelvan-cli.exe" 2>/dev/null)
  wine "$installer" /S
  # Found through the PATH the installer set.
  version=$(wine cmd /c prelvan-cli --version 2>/dev/null | tr -d '\r')
  path_value=$(wine reg query 'HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment' /v Path 2>/dev/null)
  uninstall_key=$(wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Prelvan' 2>/dev/null)
  if [ -f "$installed" ] && [ "$version" = "$("$linux_cli" --version)" ] &&
    grep -qi 'Prelvan' <<<"$path_value" && grep -q 'UninstallString' <<<"$uninstall_key"; then
    pass
  else
    fail "the installer (installed: $installed, version: $version)"
  fi
  wine "$(winepath -w "$(dirname "$installed")")\\uninstall.exe" /S
  for _ in $(seq 50); do [ -e "$installed" ] || break; sleep 0.2; done
  path_value=$(wine reg query 'HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment' /v Path 2>/dev/null)
  if [ ! -e "$installed" ] && ! grep -qi 'Prelvan' <<<"$path_value" &&
    ! wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Prelvan' >/dev/null 2>&1; then
    pass
  else
    fail "the uninstaller"
  fi
fi

echo "Windows checks: $passed passed, $failures failed"
[ "$failures" -eq 0 ]
