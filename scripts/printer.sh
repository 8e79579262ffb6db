#!/usr/bin/env bash
# A real printer for the tests: a CUPS server with the cups-pdf queue "VirtualPDF" as
# the default printer; its jobs land as PDF files in the queue's output folder (the `Out`
# of cups-pdf.conf, ~/PDF of the job's owner by default). Only as root (cupsd is a system
# service); prints the PDF folder when the printer is ready, nothing otherwise.
set -uo pipefail
[ "$(id -u)" -eq 0 ] || exit 0
command -v cupsd >/dev/null || exit 0
# lpstat -r exits 0 either way: only its words tell.
running() { lpstat -r 2>/dev/null | grep -q "is running"; }
if ! running; then
  (cupsd -f >/tmp/mixwright-cupsd.log 2>&1 </dev/null &)
  for _ in $(seq 1 100); do running && break; sleep 0.1; done
fi
running || exit 0
if ! lpstat -p VirtualPDF >/dev/null 2>&1; then
  lpadmin -p VirtualPDF -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd >/dev/null 2>&1 || exit 0
fi
lpadmin -d VirtualPDF >/dev/null 2>&1 || exit 0
# The queue writes into the job owner's home as the password database has it, whatever
# HOME says here (a throwaway home, sudo -E, a container).
user=$(id -un)
home=$(getent passwd "$user" | cut -d: -f6)
[ -n "$home" ] || exit 0
out=$(sed -n 's/^[[:space:]]*Out[[:space:]]\+//p' /etc/cups/cups-pdf.conf 2>/dev/null | tail -n 1)
[ -n "$out" ] || out='${HOME}/PDF'
out=${out//'${HOME}'/$home}
out=${out//'${USER}'/$user}
mkdir -p "$out"
echo "$out"
