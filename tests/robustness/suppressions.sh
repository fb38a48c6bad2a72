#!/usr/bin/env bash
# The sanitizer suite's leak suppressions stay narrow: each entry names one
# function of Qt's or of a library below it, never a whole library, a
# pattern, an allocator or a frame of the program's own code (a name the
# program's sources define), and has beside it, in the comment just above,
# the stack it covers (naming that function) and why the leak is not ours.
# A wide entry hides the program's own leaks, and every test still passes.
# Usage: suppressions.sh path/to/lsan.supp path/to/src
set -uo pipefail
here=$(dirname "$0")
source "$here/../checks.sh"

file=$1 sources=$2
[[ -f $file ]] || { echo "FAIL: no $file"; exit 1; }

# The names the program's code defines: its classes, structs, enums and
# namespaces, and the functions its headers declare at file scope.
program_names=$(cat "$sources"/*.h "$sources"/*.cpp \
  | sed -nE 's/^(class|struct|enum( class)?|namespace) +([A-Za-z_][A-Za-z0-9_]*).*/\3/p;
             s/^[A-Za-z_][A-Za-z0-9_:<>,* &]* [*&]?([A-Za-z_][A-Za-z0-9_]*)\(.*/\1/p' \
  | sort -u)
# Every stack has these, so a pattern naming one hides everything.
everywhere='^(__interceptor_.*|operator|malloc|calloc|realloc|free|strdup|main|_start|__libc_start_main.*|start_thread|clone3?)$'
# Through these Qt calls the program's handlers: its clicks, keys and ticks.
delivery='(::event$|::notify|notify_helper|notifyInternal|sendPostedEvents|processEvents|processWindowSystemEvent|processKeyEvent|processMouseEvent|::exec$|QMetaObject::activate|doActivate|QTimer|QAbstractButton|QPushButton|g_main_context_)'

# Why an entry's pattern is not the name of one function of the toolkit's;
# nothing when it is.
pattern_problem() {
  local pattern=$1 part
  [[ $pattern =~ ^[A-Za-z_][A-Za-z0-9_]*(::~?[A-Za-z_][A-Za-z0-9_]*)*$ ]] \
    || { echo "not a function's name (a library, a file or a wildcard pattern)"; return; }
  [[ $pattern =~ ^(lib|Qt[0-9]) ]] && { echo "names a library"; return; }
  [[ $pattern =~ $everywhere ]] && { echo "is in every stack"; return; }
  [[ $pattern =~ $delivery ]] && { echo "delivers events or signals to the program's handlers"; return; }
  # Unqualified, only a C library's function: a prefix of its own and "_"
  # (wl_, _dbus_, ...); a bare method name matches the program's methods too.
  if [[ $pattern != *::* && ! $pattern =~ ^_*[A-Za-z0-9]+_[A-Za-z0-9_]+$ ]]; then
    echo "an unqualified name, which would match anyone's function of that name"; return
  fi
  for part in ${pattern//::/ }; do
    grep -qxF -- "${part#\~}" <<<"$program_names" \
      && { echo "names the program's own $part"; return; }
  done
}

comment=() entries=0
while IFS= read -r line || [[ -n $line ]]; do
  if [[ $line =~ ^# ]]; then
    comment+=("$line")
    continue
  fi
  if [[ -z ${line//[[:space:]]/} ]]; then
    comment=()
    continue
  fi
  entries=$((entries + 1))
  if [[ ! $line =~ ^leak:(.*)$ ]]; then
    fail "$line: not a leak suppression"
    comment=()
    continue
  fi
  pattern=${BASH_REMATCH[1]}
  problem=$(pattern_problem "$pattern")
  # The comment beside it: a "Stack:" paragraph that names the function, and
  # a "Not ours:" one.
  block=$(printf '%s\n' "${comment[@]}")
  stack=$(sed -n '/^# Stack:/,/^# [^ ]/{/^# Stack:/p; /^#  /p}' <<<"$block" | tr -s ' \n#' ' ')
  if [[ -z $problem && -z $stack ]]; then
    problem="has no \"# Stack:\" line in the comment above it"
  elif [[ -z $problem && $stack != *"$pattern"* ]]; then
    problem="its \"# Stack:\" does not name $pattern"
  elif [[ -z $problem ]] && ! grep -q '^# Not ours: [^ ]' <<<"$block"; then
    problem="has no \"# Not ours:\" line in the comment above it"
  fi
  if [[ -n $problem ]]; then fail "$line: $problem"; else pass "$line"; fi
  # Two entries may share the paragraph above them, but each needs its own
  # stack: the next entry's comment starts anew.
  comment=()
done <"$file"

((entries > 0)) || fail "$file: no entries"
finish
