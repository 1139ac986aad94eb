; The Windows installer: makensis -INPUTCHARSET UTF8 -DVERSION=x.y.z -DSTAGE=<folder of the zip's
;   files> -DFILES=<installed-files.nsh> -DICON=<MAINICON.ico> -DMUTEX=<the program's mutex>
;   -DOUTFILE=<setup.exe> installer.nsi
; A 64-bit installer: the program and its 37 turtle pictures go into one folder under Program
; Files, the Start-menu shortcut starts the program in that folder, and Add/Remove programs lists
; the uninstaller. The folder is remembered: a second install, silent or not, goes into the first
; one's. The uninstaller removes exactly the files that the installer put there (FILES, written
; by the build from the same list as the zip), so a user's own pictures beside them stay, and
; with them the folder. Neither runs while the program does.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "${FILES}"

!define NAME "Ravinelle"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Ravinelle"

Name "${NAME} ${VERSION}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$PROGRAMFILES64\${NAME}"
; A 64-bit installer reads the 64-bit registry view, where the key is written.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
ShowInstDetails nevershow
ShowUninstDetails nevershow
LoadLanguageFile "${NSISDIR}\Contrib\Language files\French.nlf"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1036 "ProductName" "${NAME}"
VIAddVersionKey /LANG=1036 "FileDescription" "Installation de ${NAME}"
VIAddVersionKey /LANG=1036 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "LegalCopyright" "Licence MIT"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; The program holds the named mutex MUTEX while it runs. Asks the user to close it, as often as
; they retry; a cancel, or a silent run, ends the set-up with nothing changed.
!macro RefuseWhileRunning un what
    Function ${un}RefuseWhileRunning
        retry:
        System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${MUTEX}") p .r0'
        ${If} $0 != 0
            System::Call 'kernel32::CloseHandle(p r0)'
            MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
                "Ravinelle est en cours d'exécution.$\r$\n$\r$\nFermez toutes ses fenêtres, puis cliquez sur Réessayer pour continuer ${what}." \
                /SD IDCANCEL IDRETRY retry
            SetErrorLevel 2
            Quit
        ${EndIf}
    FunctionEnd
!macroend
!insertmacro RefuseWhileRunning "" "l'installation"
!insertmacro RefuseWhileRunning "un." "la désinstallation"

Function .onInit
    SetRegView 64
    Call RefuseWhileRunning
FunctionEnd

Function un.onInit
    SetRegView 64
    Call un.RefuseWhileRunning
FunctionEnd

Section "Ravinelle"
    SetShellVarContext all
    Call RefuseWhileRunning  ; it may have been started while the folder was being chosen

    ; Installed before into another folder (chosen on the folder page): that copy is removed by
    ; its own uninstaller, which leaves the user's files there, so that no copy is left behind
    ; without its entry in Add/Remove programs.
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 != ""
    ${AndIf} $0 != $INSTDIR
    ${AndIf} ${FileExists} "$0\uninstall.exe"
        ExecWait '"$0\uninstall.exe" /S _?=$0'
        Delete "$0\uninstall.exe"
        RMDir "$0"
    ${EndIf}

    SetOutPath "$INSTDIR"
    !insertmacro InstallFiles
    WriteUninstaller "$INSTDIR\uninstall.exe"

    ; The working folder of a shortcut is the output path: the pictures' folder.
    CreateShortcut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\ravinelle.exe" "" "$INSTDIR\ravinelle.exe" 0

    ${GetSize} "$INSTDIR" "/S=0K" $1 $2 $3
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${NAME}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\ravinelle.exe,0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $1  ; in KiB
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    SetShellVarContext all
    Delete "$SMPROGRAMS\${NAME}.lnk"
    !insertmacro UninstallFiles
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"  ; only when nothing of the user's is left in it
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
