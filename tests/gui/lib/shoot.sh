# shoot: asks the running program for a screenshot with F12 and prints its
# name once the program has written it. The shots go to shots/ in the current
# folder (--shot-dir shots) and are numbered from 1.
shoot() {
  local n name
  n=$(ls shots/*.png 2>/dev/null | wc -l)
  name=$(printf 'shots/hamscape-%04d.png' $((n + 1)))
  xdotool key F12
  for _ in $(seq 50); do [ -s "$name" ] && break; sleep 0.1; done
  [ -s "$name" ] || { echo "no screenshot $name" >&2; exit 1; }
  sleep 0.2
  echo "$name"
}
