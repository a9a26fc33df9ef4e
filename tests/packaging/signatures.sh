#!/usr/bin/env bash
# Checks the Authenticode signature of each file with osslsigncode: a SHA-256 signature whose
# digest matches the file's bytes, made with the given certificate. A throwaway self-signed
# certificate is trusted by no machine, so it is named here as the one trusted root (-CAfile); that
# nothing else trusts it says nothing about the signature. Then one byte in the middle of a copy of
# the first file is changed, and the copy must fail the same check.
# Usage: signatures.sh CERTIFICATE FILE...
set -euo pipefail

certificate=$1
shift
fail() {
    printf 'signatures: FAIL: %s\n' "$*" >&2
    exit 1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

verify() {
    osslsigncode verify -CAfile "$certificate" -in "$1" >"$work/report" 2>&1
}
for file in "$@"; do
    verify "$file" || fail "$file: $(grep -E 'verification|MISMATCH|No signature|Error' "$work/report" | tr '\n' ' ')"
    grep -q '^Message digest algorithm *: SHA256' "$work/report" || fail "$file is not signed with SHA-256"
    grep -q '^Signature verification: ok' "$work/report" || fail "$file: the signature is not verified"
done
echo "signatures: $# files signed with SHA-256 by $(openssl x509 -noout -subject -in "$certificate" | sed 's/^subject=//')"

tampered=$work/$(basename "$1")
cp "$1" "$tampered"
size=$(stat -c %s "$tampered")
offset=$((size / 2))
byte=$(od -An -tu1 -j "$offset" -N1 "$tampered" | tr -d ' ')
printf "$(printf '\\%03o' $(((byte + 1) % 256)))" | dd of="$tampered" bs=1 seek="$offset" conv=notrunc status=none
verify "$tampered" && fail "$(basename "$1") with byte $offset changed still verifies"
grep -q 'MISMATCH' "$work/report" || fail "the changed copy failed for another reason than its digest: $(cat "$work/report")"
echo "signatures: $(basename "$1") with one byte changed fails verification (digest mismatch)"
