# -*- coding: utf-8 -*-
# Copyright: VELNOR ORVANT Wizard developers
# Apache License 2.0 (see LICENSE in the repository)
"""The options every module of the collection shares."""

from __future__ import absolute_import, division, print_function

__metaclass__ = type


class ModuleDocFragment(object):
    # Where the modules find orvant-cli on the managed host.
    DOCUMENTATION = r"""
options:
  cli_path:
    description:
      - Path of C(orvant-cli) on the managed host.
      - When not given, C(orvant-cli) is looked up on the host's C(PATH) (the Debian package
        installs it as C(/usr/bin/orvant-cli)).
    type: path
requirements:
  - C(orvant-cli) on the managed host (the C(orvant-wizard) package), run by a user who may open
    the serial devices (the C(dialout) group).
notes:
  - The modules run C(orvant-cli) with C(--json) and read its one JSON document. Jobs are
    recorded in the job history of the user the module runs as (C($XDG_DATA_HOME/orvant-wizard/history.sqlite)).
"""

    # The port options of the modules that talk to modems.
    PORTS = r"""
options:
  ports:
    description:
      - The serial devices of the modems on the managed host, for example
        C(/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K1234-if00-port0) or C(/dev/ttyUSB0).
      - All ports are served at the same time; a port that fails never stops or slows the
        others.
    type: list
    elements: str
    required: true
  choose:
    description:
      - A leased-line (ORVANT-4) and an advanced 56K (ORVANT-5) modem answer the detection
        alike; C(leased) or C(56k) says which is attached.
      - When not given, a write takes the configuration file's model.
    type: str
    choices: [leased, 56k]
"""
