@echo off
rem Drop an Advanced Grapher table on this file: it writes the point table
rem NAME.points.txt and the AutoCAD script NAME.scr beside the table.
setlocal
set "tools=%~dp0"
set "points=%~dpn1.points.txt"
set "script=%~dpn1.scr"
"%tools%pairsift.exe" "if=%~1" "of=%points%"
if errorlevel 1 goto failed
rem plotwright waits for a key itself when it fails.
"%tools%plotwright.exe" "if=%points%" "of=%script%" dx=1 dy=0.5 pn=y xl=x "yl=f(x)"
if errorlevel 1 exit /b 1
exit /b 0
:failed
pause
exit /b 1
