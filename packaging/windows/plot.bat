@echo off
rem Drop a table on this file: any table that tablesift reads, from gnuplot,
rem numpy, a spreadsheet (CSV or Unicode text), Advanced Grapher, or a point
rem table. tablesift writes the point table NAME.points.txt beside it and says
rem what it read; plotwright writes the AutoCAD script NAME.scr. With dxf or
rem svg after the table (plot.bat TABLE dxf, what plotdxf.bat does) it writes
rem the DXF drawing NAME.dxf or the SVG picture NAME.svg instead. The window
rem stays open to show what they said.
setlocal
set "tools=%~dp0"
set "format=%~2"
if "%format%"=="" set "format=scr"
set "points=%~dpn1.points.txt"
set "output=%~dpn1.%format%"
"%tools%tablesift.exe" "if=%~1" "of=%points%"
if errorlevel 1 goto failed
rem plotwright waits for a key itself when it fails.
"%tools%plotwright.exe" "if=%points%" "of=%output%" "fmt=%format%" dx=1 dy=0.5 pn=y xl=x "yl=f(x)"
if errorlevel 1 exit /b 1
pause
exit /b 0
:failed
pause
exit /b 1
