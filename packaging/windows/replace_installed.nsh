; Included by the setup program's script (nsis/NSIS.template.in): an upgrade removes the version
; installed before with that version's own uninstaller, which knows its files, so none of them is
; left beside the new version's. Needs launcher_in_use.nsh and install_scope.nsh.

; Pops an entry's UninstallString (the quoted uninstaller, then its scope switch if any; versions
; before the per-user install wrote none) and removes that installation. Quits with the
; uninstaller's exit code when it failed (QUILLORA_EXIT_IN_USE when its launcher was not closed).
Function QuilloraRemoveInstallation
  Exch $0
  Push $1
  Push $2
  Push $3
  ${If} $0 == ""
    Goto quillora_remove_done
  ${EndIf}
  ; $0: the uninstaller's path, $3: what follows it on the line.
  StrCpy $3 ""
  StrCpy $1 $0 1
  ${If} $1 == '"'
    StrCpy $2 1
    ${Do}
      StrCpy $1 $0 1 $2
      ${If} $1 == '"'
      ${OrIf} $1 == ""
        ${Break}
      ${EndIf}
      IntOp $2 $2 + 1
    ${Loop}
    IntOp $1 $2 + 1
    StrCpy $3 $0 "" $1
    IntOp $2 $2 - 1
    StrCpy $0 $0 $2 1
  ${EndIf}
  ${GetParent} $0 $1
  ${IfNot} ${FileExists} $0
    Goto quillora_remove_done
  ${EndIf}
  ; Checked here as well, so the wait is this program's (with its /WAIT) and a running launcher
  ; never meets a half-run uninstaller.
  Push "$1\${QUILLORA_PROGRAM}"
  Call QuilloraWaitForLauncher
  DetailPrint "Removing the version installed in $1"
  ClearErrors
  ; _?= runs the uninstaller in place and waits for it (it would otherwise copy itself away and
  ; return at once); so it cannot delete itself, which is done below.
  ExecWait '"$0"$3 /S _?=$1' $2
  ${If} ${Errors}
    StrCpy $2 2
  ${EndIf}
  ${If} $2 <> 0
    MessageBox MB_OK|MB_ICONSTOP "The version installed in $1 could not be removed." /SD IDOK
    SetErrorLevel $2
    Quit
  ${EndIf}
  Delete $0
  RMDir $1
  quillora_remove_done:
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

; Run from the install section before the files are copied: the installation of this scope, and,
; installing for all users, the same user's own per-user one, so that the user is left with one
; Start-menu entry. (Other accounts' per-user installations are in their own hives, out of reach.)
Function QuilloraRemoveInstalled
  ReadRegStr $R0 SHCTX "${QUILLORA_UNINSTALL_KEY}" "UninstallString"
  Push $R0
  Call QuilloraRemoveInstallation
  ${If} $MultiUser.InstallMode == "AllUsers"
    ReadRegStr $R0 HKCU "${QUILLORA_UNINSTALL_KEY}" "UninstallString"
    Push $R0
    Call QuilloraRemoveInstallation
  ${EndIf}
FunctionEnd
