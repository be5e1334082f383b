@echo off
rem Drop a table on this file: any table that tablesift reads, from gnuplot,
rem numpy, a spreadsheet (CSV or Unicode text), Advanced Grapher, or a point
rem table. tablesift writes the point table NAME.points.txt beside it and says
rem what it read; plotwright writes the AutoCAD script NAME.scr, with tick
rem steps it chooses for the reader (auto=xy) and their numbers. With dxf or
rem svg after the table (plot.bat TABLE dxf, what plotdxf.bat does) it writes
rem the DXF drawing NAME.dxf or the SVG picture NAME.svg instead. Further
rem options follow, each in quotes, since cmd cuts a word at "=":
rem plot.bat TABLE "dx=2" "yl=U in V". They come before the ones of this
rem file, and the first of an option counts. Several tables dropped at once
rem make one plot, a curve each, named after the first. The window stays
rem open to show what the programs said.
setlocal
set "tools=%~dp0"
set "format=scr"
set "first="
set "tables="
set options=
rem Every word is looked at before the first table is converted, so that a
rem refused one leaves nothing behind.
call :check %*
if errorlevel 1 goto failed
:next
if "%~1"=="" goto plot
if /i "%~1"=="scr" (set "format=scr" & goto shifted)
if /i "%~1"=="dxf" (set "format=dxf" & goto shifted)
if /i "%~1"=="svg" (set "format=svg" & goto shifted)
if not defined first goto table
echo %1| find "=" >nul
if not errorlevel 1 goto option
if exist "%~1" goto table
echo plot.bat: %1 is no option; give each option in quotes, as "dx=2"
goto failed
:option
set options=%options% %1
goto shifted
:table
set "points=%~dpn1.points.txt"
"%tools%tablesift.exe" "if=%~1" "of=%points%"
if errorlevel 1 goto failed
if defined first goto added
set "first=%~dpn1"
set tables="if=%points%"
goto shifted
:added
set tables=%tables% "add=%points%"
:shifted
shift
goto next
:plot
if not defined first goto failed
rem plotwright waits for a key itself when it fails.
"%tools%plotwright.exe" %tables% %options% "of=%first%.%format%" "fmt=%format%" auto=xy pn=y xl=x "yl=f(x)"
if errorlevel 1 exit /b 1
pause
exit /b 0
:failed
pause
exit /b 1
:check
set "seen="
:check_next
if "%~1"=="" exit /b 0
if /i "%~1"=="scr" goto check_shift
if /i "%~1"=="dxf" goto check_shift
if /i "%~1"=="svg" goto check_shift
if not defined seen (set "seen=1" & goto check_shift)
echo %1| find "=" >nul
if not errorlevel 1 goto check_shift
if exist "%~1" goto check_shift
echo plot.bat: %1 is no option; give each option in quotes, as "dx=2"
exit /b 1
:check_shift
shift
goto check_next
