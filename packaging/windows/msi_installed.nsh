; Included by the setup program's script (CPack's NSIS template): one product on a machine. When
; the launcher's MSI package (packaging/windows/msi/) is installed, which an administrator may have
; deployed and manages, the setup program changes nothing and says so: it neither installs a
; second copy beside it nor removes it. Needs LogicLib.nsh (launcher_in_use.nsh includes it).

; The exit code when an installation for all users is there, the MSI's or (for a per-user install)
; the setup program's own (install_scope.nsh): Windows Installer's ERROR_PRODUCT_VERSION, "another
; version of this product is already installed", which deployment tools know.
!define QUILLORA_EXIT_INSTALLED_FOR_ALL_USERS 1638

; Run from the install section before anything is changed. The MSI's entry under the Uninstall key
; is named by its ProductCode, which changes with each version, and carries WindowsInstaller = 1;
; its DisplayName and Publisher are the setup program's own.
Function QuilloraRefuseOverMsi
  Push $0
  Push $1
  Push $2
  StrCpy $0 0
  ${Do}
    EnumRegKey $1 HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall" $0
    ${If} $1 == ""
      ${Break}
    ${EndIf}
    IntOp $0 $0 + 1
    ReadRegDWORD $2 HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\$1" "WindowsInstaller"
    ${If} $2 <> 1
      ${Continue}
    ${EndIf}
    ReadRegStr $2 HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\$1" "DisplayName"
    ${If} $2 != "${QUILLORA_DISPLAY_NAME}"
      ${Continue}
    ${EndIf}
    ReadRegStr $2 HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\$1" "Publisher"
    ${If} $2 != "${QUILLORA_PUBLISHER}"
      ${Continue}
    ${EndIf}
    ReadRegStr $2 HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\$1" "DisplayVersion"
    DetailPrint "${QUILLORA_DISPLAY_NAME} $2 is installed from its MSI package, ProductCode $1; nothing was changed."
    MessageBox MB_OK|MB_ICONSTOP "${QUILLORA_DISPLAY_NAME} $2 is already installed on this computer from its MSI package (ProductCode $1), so this setup program changed nothing. Uninstall it first (msiexec /x $1), or ask your administrator, who may manage it." /SD IDOK
    SetErrorLevel ${QUILLORA_EXIT_INSTALLED_FOR_ALL_USERS}
    Quit
  ${Loop}
  Pop $2
  Pop $1
  Pop $0
FunctionEnd
