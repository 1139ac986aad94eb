; The Windows installer: makensis -INPUTCHARSET UTF8 -DVERSION=x.y.z -DSTAGE=<folder of the zip's
;   files> -DFILES=<installed-files.nsh> -DICON=<MAINICON.ico> -DMUTEX=<the program's mutex>
;   -DUNINSTALLER=<uninstall.exe made from uninstaller.nsi> -DOUTFILE=<setup.exe> installer.nsi
; A 64-bit installer: the program and its 37 turtle pictures go into one folder under Program
; Files, the Start-menu shortcut starts the program in that folder, and Add/Remove programs lists
; the uninstaller. The folder is remembered: a second install, silent or not, goes into the first
; one's. Neither the installer nor the uninstaller runs while the program does. Exit codes:
; installer-common.nsh.
!include "installer-common.nsh"

Name "${NAME} ${VERSION}"
OutFile "${OUTFILE}"
Icon "${ICON}"
InstallDir "$PROGRAMFILES64\${NAME}"
; A 64-bit installer reads the 64-bit registry view, where the key is written.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
!insertmacro VersionInformation "Installation de ${NAME}" "ravinelle-${VERSION}-setup.exe"

Page directory
Page instfiles

!insertmacro RefuseWhileRunning "l'installation"

; The folder given with /D=, as given: NSIS itself puts its default in place of one that is a file
; or on a missing drive, which a silent install would then use without a word.
Var Given

Function .onInit
    SetRegView 64
    Call RefuseWhileRunning
    ; NSIS takes /D= out of its own copy of the command line, not out of Windows'.
    StrCpy $Given ""
    System::Call 'kernel32::GetCommandLineW() w .r0'
    StrLen $1 $0
    StrCpy $2 0
    ${DoWhile} $2 < $1
        StrCpy $3 $0 4 $2
        ${If} $3 == " /D="
            IntOp $2 $2 + 4
            StrCpy $Given $0 "" $2
            ${Break}
        ${EndIf}
        IntOp $2 $2 + 1
    ${Loop}
FunctionEnd

; The chosen folder must be one, or one that can be made, and writable: a file of that name or a
; missing drive ends the install before anything is changed.
Function CheckFolder
    ${If} ${Silent}
    ${AndIf} $Given != ""
        StrCpy $INSTDIR $Given
    ${EndIf}
    ClearErrors
    CreateDirectory "$INSTDIR"
    ${IfNot} ${FileExists} "$INSTDIR\*.*"
        !insertmacro Fail ${EXIT_FOLDER} "Le dossier $INSTDIR ne peut pas être créé (un fichier porte ce nom, ou le lecteur n'existe pas) : rien n'a été installé."
    ${EndIf}
    ClearErrors
    FileOpen $0 "$INSTDIR\ravinelle-install.tmp" w
    ${If} ${Errors}
        !insertmacro Fail ${EXIT_FOLDER} "Impossible d'écrire dans le dossier $INSTDIR : rien n'a été installé."
    ${EndIf}
    FileClose $0
    Delete "$INSTDIR\ravinelle-install.tmp"
FunctionEnd

Section "Ravinelle"
    SetShellVarContext all
    Call RefuseWhileRunning  ; it may have been started while the folder was being chosen
    Call CheckFolder

    ; Installed before into another folder (chosen on the folder page, or with /D=): that copy is
    ; removed by its own uninstaller, which leaves the user's files there, so that no copy is left
    ; behind without its entry in Add/Remove programs. The uninstaller runs in place (_?=), where
    ; it waits and gives its exit code, also one made by an older installer. Should it fail, its
    ; uninstaller and entry stay for what it kept, and nothing is installed.
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 != ""
    ${AndIf} $0 != $INSTDIR
    ${AndIf} ${FileExists} "$0\uninstall.exe"
        ClearErrors
        ExecWait '"$0\uninstall.exe" /S _?=$0' $1
        ${If} ${Errors}
        ${OrIf} $1 != 0
            !insertmacro Fail ${EXIT_OLD_COPY} "La copie de Ravinelle installée dans $0 n'a pas pu être supprimée (code $1) : rien n'a été installé."
        ${EndIf}
        Delete "$0\uninstall.exe"  ; an uninstaller run in place cannot delete itself
        RMDir "$0"
    ${EndIf}

    SetOutPath "$INSTDIR"
    !insertmacro InstallFiles
    File "/oname=uninstall.exe" "${UNINSTALLER}"

    ; The working folder of a shortcut is the output path: the pictures' folder.
    CreateShortcut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\ravinelle.exe" "" "$INSTDIR\ravinelle.exe" 0

    ${GetSize} "$INSTDIR" "/S=0K" $1 $2 $3
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${NAME}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\ravinelle.exe,0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    ; Silent, it waits for its work and gives its exit code.
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $1  ; in KiB
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd
