#!/usr/bin/env bash
# Authenticode-signs Windows programs and DLLs in place, with SHA-256, using osslsigncode and the
# certificate that the environment names:
#   QUILLORA_SIGN_CERT and QUILLORA_SIGN_KEY   certificate (chain) and private key, PEM or DER
#   QUILLORA_SIGN_PKCS12                       or both in one PKCS#12 (.pfx) file
#   QUILLORA_SIGN_PASSWORD_FILE                the key's or the PKCS#12 file's password (optional)
#   QUILLORA_SIGN_TIMESTAMP_URL                an RFC 3161 time-stamp server (optional); without
#                                              one a signature is only valid while the certificate is
# CPack runs it on the staged files and makensis on the setup program and its uninstaller.
# Each signature names the product and its address, from the build's identity.env
# (QUILLORA_IDENTITY), as UAC's prompt and SmartScreen show them.
# Usage: sign.sh FILE...
set -euo pipefail
[[ -f ${QUILLORA_IDENTITY:-} ]] || { echo "sign.sh: QUILLORA_IDENTITY names no identity.env ('${QUILLORA_IDENTITY:-}')" >&2; exit 2; }
# shellcheck source=/dev/null
source "$QUILLORA_IDENTITY"

if [[ -n ${QUILLORA_SIGN_PKCS12:-} ]]; then
    credentials=(-pkcs12 "$QUILLORA_SIGN_PKCS12")
elif [[ -n ${QUILLORA_SIGN_CERT:-} && -n ${QUILLORA_SIGN_KEY:-} ]]; then
    credentials=(-certs "$QUILLORA_SIGN_CERT" -key "$QUILLORA_SIGN_KEY")
else
    echo "sign.sh: set QUILLORA_SIGN_PKCS12, or QUILLORA_SIGN_CERT and QUILLORA_SIGN_KEY" >&2
    exit 2
fi
# From a file, so the password shows in no process list.
[[ -n ${QUILLORA_SIGN_PASSWORD_FILE:-} ]] && credentials+=(-readpass "$QUILLORA_SIGN_PASSWORD_FILE")
timestamp=()
[[ -n ${QUILLORA_SIGN_TIMESTAMP_URL:-} ]] && timestamp=(-ts "$QUILLORA_SIGN_TIMESTAMP_URL")

for file in "$@"; do
    # UAC's prompt and SmartScreen show the description; the URL is the publisher's.
    osslsigncode sign "${credentials[@]}" "${timestamp[@]}" -h sha256 \
        -n "$QUILLORA_DISPLAY_NAME" -i "$QUILLORA_WEBSITE_URL" \
        -in "$file" -out "$file.signed" >/dev/null ||
        { rm -f "$file.signed"; echo "sign.sh: could not sign $file" >&2; exit 1; }
    chmod --reference="$file" "$file.signed"
    mv -f "$file.signed" "$file"
done
