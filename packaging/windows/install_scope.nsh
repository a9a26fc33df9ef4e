; Included by the setup program's script (nsis/NSIS.template.in): for whom it installs.
;
; For the current user by default: the user's own programs folder (%LOCALAPPDATA%\Programs), Start
; menu and registry hive, so it asks for no rights (RequestExecutionLevel user: the manifest says
; asInvoker) and no UAC prompt is shown. /AllUsers installs for every user of the machine, into
; Program Files and HKLM, as a deployment tool or an elevated prompt runs it; it never elevates
; itself. NSIS's MultiUser.nsh reads /AllUsers and /CurrentUser and sets $INSTDIR, the shell
; context (SHCTX, $SMPROGRAMS) and $MultiUser.InstallMode; the uninstaller is given its scope on
; the command line the same way (UninstallString).
;
; Needs QUILLORA_INSTALL_DIRECTORY, QUILLORA_FOLDER_KEY and QUILLORA_UNINSTALL_KEY, and
; LogicLib.nsh (launcher_in_use.nsh includes it) and QUILLORA_EXIT_INSTALLED_FOR_ALL_USERS
; (msi_installed.nsh).

!define MULTIUSER_EXECUTIONLEVEL Standard
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${QUILLORA_INSTALL_DIRECTORY}"
!include MultiUser.nsh

; /AllUsers without administrator rights: Windows' ERROR_ELEVATION_REQUIRED, "the requested
; operation requires elevation". Nothing was changed.
!define QUILLORA_EXIT_NEEDS_ELEVATION 740

Var QuilloraFolderGiven

; MultiUser.nsh answers /AllUsers without the rights with a message box that a silent run would
; also show (it has no /SD) and then goes on per user. A deployment script must get neither, so the
; rights are checked first: refused with an exit code, nothing changed.
!macro QUILLORA_REFUSE_ALL_USERS_WITHOUT_RIGHTS UN WHAT
  ${GetParameters} $R0
  ; Found as MultiUser.nsh finds it.
  !if "${UN}" == ""
    ${StrStr} $R1 $R0 "/AllUsers"
  !else
    ${UnStrStr} $R1 $R0 "/AllUsers"
  !endif
  ${If} $R1 != ""
    UserInfo::GetAccountType
    Pop $R1
    ${If} $R1 != "Admin"
    ${AndIf} $R1 != "Power"
      MessageBox MB_OK|MB_ICONSTOP "${WHAT} ${QUILLORA_DISPLAY_NAME} for all users of this computer (/AllUsers) needs administrator rights: run it from an elevated Command Prompt or a deployment tool. Nothing was changed." /SD IDOK
      SetErrorLevel ${QUILLORA_EXIT_NEEDS_ELEVATION}
      Quit
    ${EndIf}
  ${EndIf}
!macroend

; From .onInit.
Function QuilloraChooseScope
  ; InstallDir is empty, so a folder here came from /D=; MultiUser.nsh would replace it with the
  ; scope's default.
  StrCpy $QuilloraFolderGiven $INSTDIR
  !insertmacro QUILLORA_REFUSE_ALL_USERS_WITHOUT_RIGHTS "" "Installing"
  !insertmacro MULTIUSER_INIT
  ${If} $QuilloraFolderGiven != ""
    StrCpy $INSTDIR $QuilloraFolderGiven
  ${EndIf}
FunctionEnd

; From un.onInit. The entry's UninstallString and the Start menu's shortcut give the scope; an
; uninstaller started with none (from Explorer, say) takes the one its folder was installed for,
; so that it never removes the files of an installation for all users and leaves its entry.
Function un.QuilloraChooseScope
  !insertmacro QUILLORA_REFUSE_ALL_USERS_WITHOUT_RIGHTS un "Removing"
  !insertmacro MULTIUSER_UNINIT
  ${If} $MultiUser.InstallMode == "CurrentUser"
    ReadRegStr $R0 HKCU "${QUILLORA_FOLDER_KEY}" ""
    ReadRegStr $R1 HKLM "${QUILLORA_FOLDER_KEY}" ""
    ${If} $R0 != $INSTDIR
    ${AndIf} $R1 == $INSTDIR
      ${If} $MultiUser.Privileges != "Admin"
      ${AndIf} $MultiUser.Privileges != "Power"
        MessageBox MB_OK|MB_ICONSTOP "${QUILLORA_DISPLAY_NAME} in $INSTDIR is installed for all users of this computer: removing it needs administrator rights. Nothing was changed." /SD IDOK
        SetErrorLevel ${QUILLORA_EXIT_NEEDS_ELEVATION}
        Quit
      ${EndIf}
      Call un.MultiUser.InstallMode.AllUsers
    ${EndIf}
  ${EndIf}
FunctionEnd

; From the install section, before anything is changed: a per-user install does not go beside an
; installation for all users (two Start-menu entries, two launchers); the user already has that
; one, and its updates are the administrator's.
Function QuilloraRefuseUnderAllUsers
  ${If} $MultiUser.InstallMode != "CurrentUser"
    Return
  ${EndIf}
  ReadRegStr $R0 HKLM "${QUILLORA_UNINSTALL_KEY}" "DisplayVersion"
  ${If} $R0 == ""
    Return
  ${EndIf}
  ReadRegStr $R1 HKLM "${QUILLORA_FOLDER_KEY}" ""
  DetailPrint "${QUILLORA_DISPLAY_NAME} $R0 is installed for all users in $R1; nothing was changed."
  MessageBox MB_OK|MB_ICONSTOP "${QUILLORA_DISPLAY_NAME} $R0 is already installed for all users of this computer ($R1), so this setup program changed nothing. Start it from the Start menu. To update it, run this setup program with /AllUsers from an elevated Command Prompt, or ask your administrator." /SD IDOK
  SetErrorLevel ${QUILLORA_EXIT_INSTALLED_FOR_ALL_USERS}
  Quit
FunctionEnd
