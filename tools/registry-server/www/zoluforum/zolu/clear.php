<?php
// Withdraws the game of the machine this request comes from.
declare(strict_types=1);
require dirname(__DIR__, 3) . '/lib/registry.php';
zolu_serve('clear');
