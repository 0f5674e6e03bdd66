# Sourced by the scripts: every build setting that is unset or empty in the environment takes its
# value from build-defaults.env, and all of them are exported.
while IFS='=' read -r key value; do
  [[ $key =~ ^[A-Z_]+$ ]] || continue
  [[ -n ${!key:-} ]] || printf -v "$key" '%s' "$value"
  export "${key?}"
done <"$(dirname "${BASH_SOURCE[0]}")/build-defaults.env"

# The port of an http(s) URL or of a host[:port] (as http).
port_of() {
  local authority=${1#*://}
  authority=${authority%%/*}
  if [[ $authority == *:* ]]; then echo "${authority##*:}"
  elif [[ $1 == https://* ]]; then echo 443
  else echo 80
  fi
}
