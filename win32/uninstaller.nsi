; The uninstaller, uninstall.exe in the installed folder: makensis -INPUTCHARSET UTF8
;   -DVERSION=x.y.z -DFILES=<installed-files.nsh> -DICON=<MAINICON.ico> -DMUTEX=<the program's
;   mutex> -DOUTFILE=<uninstall.exe> uninstaller.nsi
; A program of its own rather than NSIS's built-in uninstaller, which starts a copy of itself from
; the temporary folder and ends at once: this one runs where it is, so that whoever starts it (a
; deployment tool, the installer removing an old copy) waits for its work and reads its exit code
; (installer-common.nsh). It removes exactly the files that the installer put there (FILES,
; written by the build from the same list as the zip), so a user's own pictures beside them stay,
; and with them the folder. When a file cannot be removed, the uninstaller and the Add/Remove
; programs entry stay, for another try. A running program cannot delete its own file: as it ends,
; it starts a copy of itself from the temporary folder (/CLEANUP=<its process id> /D=<folder>),
; which waits for it to end, then deletes it and the folder when nothing else is left there.
!include "installer-common.nsh"

Name "${NAME} ${VERSION}"
Caption "Désinstallation de ${NAME}"
OutFile "${OUTFILE}"
Icon "${ICON}"
AutoCloseWindow true
!insertmacro VersionInformation "Désinstallation de ${NAME}" "uninstall.exe"

Page instfiles

!insertmacro RefuseWhileRunning "la désinstallation"

Function .onInit
    SetRegView 64
    ${GetParameters} $R0
    ClearErrors
    ${GetOptions} $R0 "/CLEANUP=" $R1
    ${IfNot} ${Errors}
        Call CleanUp
    ${EndIf}
    StrCpy $INSTDIR $EXEDIR
    MessageBox MB_YESNO|MB_ICONQUESTION "Voulez-vous désinstaller ${NAME} du dossier $INSTDIR ?" \
        /SD IDYES IDYES +3
    SetErrorLevel ${EXIT_CANCELLED}
    Quit
    Call RefuseWhileRunning
FunctionEnd

; The copy in the temporary folder: waits for the uninstaller (process $R1) to end, at most half a
; minute, and deletes it and the folder $INSTDIR (/D=) when empty; itself at the next start of
; Windows.
Function CleanUp
    System::Call 'kernel32::OpenProcess(i 0x00100000, i 0, i R1) p .r0'
    ${If} $0 != 0
        System::Call 'kernel32::WaitForSingleObject(p r0, i 30000) i'
        System::Call 'kernel32::CloseHandle(p r0)'
    ${EndIf}
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    Delete /REBOOTOK "$EXEPATH"
    RMDir /REBOOTOK "$EXEDIR"
    Quit
FunctionEnd

Section
    SetShellVarContext all
    Call RefuseWhileRunning

    ClearErrors
    !insertmacro UninstallFiles
    ${If} ${Errors}
        !insertmacro Fail ${EXIT_KEPT} "Certains fichiers de Ravinelle n'ont pas pu être supprimés de $INSTDIR : ils restent, avec le programme de désinstallation."
    ${EndIf}

    ; The shortcut and the entry are this copy's only when the entry names this folder.
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 == $INSTDIR
        Delete "$SMPROGRAMS\${NAME}.lnk"
        DeleteRegKey HKLM "${UNINSTALL_KEY}"
    ${EndIf}

    ; Itself, once it has ended, by a copy in the temporary folder; should that copy not start,
    ; at the next start of Windows.
    System::Call 'kernel32::GetCurrentProcessId() i .r1'
    StrCpy $2 "$TEMP\ravinelle-uninstall-$1"
    ClearErrors
    CreateDirectory "$2"
    CopyFiles /SILENT "$EXEPATH" "$2\uninstall.exe"
    Exec '"$2\uninstall.exe" /S /CLEANUP=$1 /D=$INSTDIR'
    ${If} ${Errors}
        Delete /REBOOTOK "$EXEPATH"
        RMDir /REBOOTOK "$INSTDIR"
    ${EndIf}
SectionEnd
