# Sourced by the project's scripts, which check all their arguments before
# they install, create or build anything. The script sets `me` (its name) and
# `usage` (its usage text, whose first line starts with "usage:") first.

# The usage on standard output, status 0: what -h and --help give.
show_usage() {
  printf '%s\n' "$usage"
  exit 0
}

# One line saying what is wrong, then the usage, on standard error; status 2.
refuse_arguments() {
  printf '%s: %s\n%s\n' "$me" "$1" "$usage" >&2
  exit 2
}

# For a script that takes no arguments: -h or --help shows the usage, any
# other argument is refused.
check_no_arguments() {
  case "${1:-}" in
    -h | --help) show_usage ;;
  esac
  [ $# -eq 0 ] || refuse_arguments "takes no arguments"
}

# The ctest options that scripts/test and scripts/test-aarch64 hand on to
# ctest: those that choose the tests and shape the report.
ctest_options_text='CTEST_OPTION is one of these, handed on to ctest:
  -R REGEX, -E REGEX, -L REGEX, -LE REGEX, -I RANGE  choose tests
  -j N, --timeout SECONDS, --repeat MODE:N, --stop-on-failure, --rerun-failed,
  --schedule-random, -N, -U, --no-tests=error|ignore, --print-labels
  -V, -VV, -Q, --progress, --output-on-failure, -O FILE, --output-junit FILE'

# Checks the CTEST_OPTIONs among the arguments after EXCLUDED_LABEL: -h or
# --help shows the usage, anything else that is not one of those options (or
# lacks its value) is refused. Sets `ctest_arguments` to them as ctest gets
# them, run in the build folder: the files of -O and --output-junit named from
# the caller's folder; a choice that matches no test an error, unless
# --no-tests=ignore says otherwise; and, when EXCLUDED_LABEL is not empty,
# tests with that label left out also when the options leave out others with
# -LE (ctest keeps only the last -LE, so the two become one).
check_ctest_arguments() {
  local excluded=$1 exclude_also="" no_tests=--no-tests=error value
  shift
  ctest_arguments=()
  while [ $# -gt 0 ]; do
    case "$1" in
      -h | --help) show_usage ;;
      -R | -E | -L | -LE | -I | -j | --timeout | --repeat | -O | --output-junit)
        [ $# -ge 2 ] || refuse_arguments "$1 needs a value"
        value=$2
        case "$1" in
          -O | --output-junit) [[ "$value" = /* ]] || value=$PWD/$value ;;
        esac
        if [ "$1" = -LE ] && [ -n "$excluded" ]; then
          exclude_also=$value
        else
          ctest_arguments+=("$1" "$value")
        fi
        shift 2
        ;;
      --no-tests=error | --no-tests=ignore)
        no_tests=$1
        shift
        ;;
      -j[0-9]* | -V | -VV | -Q | --progress | --output-on-failure | --stop-on-failure | -N | \
        -U | --rerun-failed | --schedule-random | --print-labels)
        ctest_arguments+=("$1")
        shift
        ;;
      *) refuse_arguments "unknown argument: $1" ;;
    esac
  done
  ctest_arguments+=("$no_tests")
  if [ -n "$excluded" ]; then
    ctest_arguments+=(-LE "$excluded${exclude_also:+|($exclude_also)}")
  fi
}
