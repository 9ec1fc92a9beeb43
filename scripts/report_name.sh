# report_name ARGUMENTS...: prints the name of the report a cimreport command line writes (NAME for
# NAME.txt), or nothing when it writes none: "-o -", --help, --version, --save-namespace without
# --output. Reads the line as cimreport's getopt_long does: short options grouped ("-ao -"),
# values attached ("-oNAME", "--output=NAME"), long options abbreviated ("--out"), and --diff
# OLD NEW, whose report is "changes" unless --output names another. Without --output, one
# namespace file's report takes the file's name ("a/server.json" gives "server"), several files'
# or a folder's is "fleet". Run in the directory cimreport runs in, which the paths are relative to.
report_name() {
  local long_options=(namespace= root= output= save-namespace= plugin= diff= exit-code all quiet help version)
  local report= output_given=0 saves=0 diff=0 no_report=0 diff_new_taken=0 namespaces=()
  local argument name value option flags flag matches candidate
  while [ "$#" -gt 0 ]; do
    argument="$1"
    shift
    case "$argument" in
      --) break ;;
      --?*)
        name="${argument#--}"
        value=
        case "$name" in *=*) value="${name#*=}"; name="${name%%=*}" ;; esac
        matches=()
        for candidate in "${long_options[@]}"; do
          if [ "${candidate%=}" = "$name" ]; then matches=("$candidate"); break; fi
          case "$candidate" in "$name"*) matches+=("$candidate") ;; esac
        done
        [ "${#matches[@]}" = 1 ] || continue  # unknown or ambiguous: cimreport refuses it
        option="${matches[0]}"
        if [ "${option%=}" != "$option" ] && [ "${argument#*=}" = "$argument" ]; then
          value="${1-}"
          [ "$#" -gt 0 ] && shift
        fi
        case "${option%=}" in
          output) report="$value"; output_given=1 ;;
          namespace) namespaces+=("$value") ;;
          save-namespace) saves=1 ;;
          diff) diff=1 ;;
          help | version) no_report=1 ;;
        esac
        ;;
      -?*)
        flags="${argument#-}"
        while [ -n "$flags" ]; do
          flag="${flags:0:1}"
          flags="${flags:1}"
          case "$flag" in
            h | V) no_report=1 ;;
            n | r | o)
              value="$flags"
              flags=
              if [ -z "$value" ]; then
                value="${1-}"
                [ "$#" -gt 0 ] && shift
              fi
              if [ "$flag" = o ]; then report="$value"; output_given=1; fi
              if [ "$flag" = n ]; then namespaces+=("$value"); fi
              ;;
          esac
        done
        ;;
      *)
        # The first argument that is no option is --diff's NEW; any other ends the options.
        if [ "$diff" = 1 ] && [ "$diff_new_taken" = 0 ]; then diff_new_taken=1; continue; fi
        break
        ;;
    esac
  done
  if [ "$no_report" = 1 ] || { [ "$saves" = 1 ] && [ "$output_given" = 0 ]; }; then return 0; fi
  if [ "$output_given" = 0 ]; then
    if [ "$diff" = 1 ]; then
      report=changes
    elif [ "${#namespaces[@]}" = 0 ]; then
      report=inventory
    elif [ "${#namespaces[@]}" -gt 1 ] || [ -d "${namespaces[0]}" ]; then
      report=fleet
    else
      # The name without its folder and its last extension; a name of one leading dot is kept whole.
      report="${namespaces[0]##*/}"
      if [[ "$report" != .* || "${report:1}" == *.* ]]; then report="${report%.*}"; fi
    fi
  fi
  [ "$report" = - ] || printf '%s\n' "$report"
}
