# The product's identity for a run: the names, id and address that the build was configured with
# (cmake/identity.cmake), from the build folder's identity.env, which CTest and scripts/package name
# in QUILLORA_IDENTITY. Sourced; sets QUILLORA_DISPLAY_NAME, QUILLORA_PRODUCT_NAME and the rest.
if [[ -z ${QUILLORA_IDENTITY:-} || ! -f $QUILLORA_IDENTITY ]]; then
    echo "${0##*/}: QUILLORA_IDENTITY names no file ('${QUILLORA_IDENTITY:-}'): the build folder's identity.env" >&2
    exit 2
fi
# shellcheck source=/dev/null
source "$QUILLORA_IDENTITY"
