; Included by the setup program's script (CPack's NSIS template): an upgrade removes the version
; installed before with that version's own uninstaller, which knows its files, so none of them is
; left beside the new version's. Needs launcher_in_use.nsh.

; Run from the install section before the files are copied. Quits with the uninstaller's exit code
; when it failed (QUILLORA_EXIT_IN_USE when the old launcher was not closed).
Function QuilloraRemoveInstalled
  ReadRegStr $0 HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\${QUILLORA_REGISTRY_KEY}" "UninstallString"
  ${If} $0 == ""
    Return
  ${EndIf}
  ; The value is the quoted path of the uninstaller.
  StrCpy $1 $0 1
  ${If} $1 == '"'
    StrCpy $0 $0 "" 1
    StrCpy $0 $0 -1
  ${EndIf}
  ${GetParent} $0 $1
  ${IfNot} ${FileExists} $0
    Return
  ${EndIf}
  ; Checked here as well, so the wait is this program's (with its /WAIT) and a running launcher
  ; never meets a half-run uninstaller.
  Push "$1\bin\quillora.exe"
  Call QuilloraWaitForLauncher
  DetailPrint "Removing the version installed in $1"
  ClearErrors
  ; _?= runs the uninstaller in place and waits for it (it would otherwise copy itself away and
  ; return at once); so it cannot delete itself, which is done below.
  ExecWait '"$0" /S _?=$1' $2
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
FunctionEnd
