; Included by the setup program's script (CPack's NSIS template): waits for the launcher to be
; closed before any of its files is replaced or removed.
;
; The launcher has no single-instance name that another process could look for, so "running" is
; told by its executable: Windows lets no process open a running program's file for writing (its
; image is mapped), so when quillora.exe cannot be opened for writing, a launcher started from that
; folder is running and holds its files. Wine does the same.
!include LogicLib.nsh
!include FileFunc.nsh

; The exit code when the launcher was not closed in time: Windows' ERROR_SHARING_VIOLATION, "the
; process cannot access the file because it is being used by another process". Nothing was changed.
!define QUILLORA_EXIT_IN_USE 32
; How long a silent (/S) run waits for the launcher to be closed, in seconds; /WAIT=<seconds> on
; the command line sets another bound.
!define QUILLORA_DEFAULT_WAIT 30

!macro QUILLORA_WAIT_FOR_LAUNCHER_FUNCTION UN
; Pops the path of a quillora.exe and returns once no launcher runs from it (or it is not there).
; Interactive: asks to close it, with Retry and Cancel. Silent: checks once a second up to the
; bound. Cancelled or out of time, the program quits with QUILLORA_EXIT_IN_USE.
Function ${UN}QuilloraWaitForLauncher
  Exch $R0
  Push $R1
  Push $R2
  Push $R3
  ${GetParameters} $R2
  ClearErrors
  ${GetOptions} $R2 "/WAIT=" $R3
  ${If} ${Errors}
  ${OrIf} $R3 == ""
    StrCpy $R3 ${QUILLORA_DEFAULT_WAIT}
  ${EndIf}
  IntOp $R3 $R3 + 0
  StrCpy $R1 0
  ${Do}
    ${IfNot} ${FileExists} $R0
      ${Break}
    ${EndIf}
    ClearErrors
    ; Append mode changes nothing in the file; it only asks for write access.
    FileOpen $R2 $R0 a
    ${IfNot} ${Errors}
      FileClose $R2
      ${Break}
    ${EndIf}
    ${If} ${Silent}
      ${If} $R1 >= $R3
        DetailPrint "${QUILLORA_DISPLAY_NAME} is still running ($R0); nothing was changed."
        SetErrorLevel ${QUILLORA_EXIT_IN_USE}
        Quit
      ${EndIf}
      Sleep 1000
      IntOp $R1 $R1 + 1
    ${Else}
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
        "${QUILLORA_DISPLAY_NAME} is running. Close its window, then choose Retry." IDRETRY quillora_retry
      SetErrorLevel ${QUILLORA_EXIT_IN_USE}
      Quit
      quillora_retry:
    ${EndIf}
  ${Loop}
  Pop $R3
  Pop $R2
  Pop $R1
  Pop $R0
FunctionEnd
!macroend

!insertmacro QUILLORA_WAIT_FOR_LAUNCHER_FUNCTION ""
!insertmacro QUILLORA_WAIT_FOR_LAUNCHER_FUNCTION "un."
