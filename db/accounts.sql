-- Each pupil's own database account, made and removed only through these procedures. They
-- run with the rights of whoever applied this file (an account that may create accounts: root
-- of the private server, or the administrator of the server's set-up); the teacher's account
-- may only call them, so it never needs the right to create or alter accounts itself.
--
-- A pupil's account is named by the program ("zp_" and 32 hex digits, see
-- store/PupilAccounts.h) and exists for every host; its password is the pupil's own, hashed by
-- MariaDB. It holds the pupils' role (the views and race functions of the race database) as
-- its default, at most 5 connections at a time (a pupil's program holds up to 4 at moments)
-- and 5 seconds per statement, so one pupil's
-- connections, statements or password change reach no one else's.
DELIMITER $$
-- The account name must be the program's own form: nothing a pupil types reaches the
-- statements below except as a literal quoted by the server.
CREATE OR REPLACE FUNCTION zun_akun_nama_sah(p_akun VARCHAR(80))
RETURNS INT DETERMINISTIC NO SQL SQL SECURITY DEFINER
BEGIN
    RETURN p_akun IS NOT NULL AND CAST(p_akun AS BINARY) REGEXP '^zp_[0-9a-f]{32}$';
END$$

-- Creates the account p_akun (or gives an existing one the password, limits and role again).
CREATE OR REPLACE PROCEDURE zun_akun_simpan(p_akun VARCHAR(80), p_pass MEDIUMTEXT)
MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
    DECLARE akun TEXT;
    IF NOT zun_akun_nama_sah(p_akun) THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Nama akun peserta tidak sah';
    END IF;
    IF p_pass IS NULL OR p_pass = '' THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Password peserta kosong';
    END IF;
    SET akun = CONCAT(QUOTE(p_akun), '@''%''');
    EXECUTE IMMEDIATE CONCAT('CREATE USER IF NOT EXISTS ', akun, ' IDENTIFIED BY ',
                             QUOTE(p_pass));
    -- Connections: TLS is not required yet; when every connection uses it, add
    -- ' REQUIRE SSL' after the password below (the one place a pupil's account is defined).
    EXECUTE IMMEDIATE CONCAT('ALTER USER ', akun, ' IDENTIFIED BY ', QUOTE(p_pass),
                             ' WITH MAX_USER_CONNECTIONS 5 MAX_STATEMENT_TIME 5');
    EXECUTE IMMEDIATE CONCAT('GRANT zun_peran_peserta TO ', akun);
    EXECUTE IMMEDIATE CONCAT('SET DEFAULT ROLE zun_peran_peserta FOR ', akun);
END$$

-- Removes the account p_akun (nothing when it does not exist).
CREATE OR REPLACE PROCEDURE zun_akun_hapus(p_akun VARCHAR(80))
MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
    IF NOT zun_akun_nama_sah(p_akun) THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Nama akun peserta tidak sah';
    END IF;
    EXECUTE IMMEDIATE CONCAT('DROP USER IF EXISTS ', QUOTE(p_akun), '@''%''');
END$$

-- Ends every statement of a pupil's account that has run for 5 seconds or more. The account's
-- own limit (MAX_STATEMENT_TIME above) is only where a session starts: a pupil may lift it for
-- their session, so the server's event below holds the limit instead.
CREATE OR REPLACE PROCEDURE zun_akun_batas()
MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
    DECLARE done INT DEFAULT 0;
    DECLARE v_id BIGINT;
    DECLARE long_running CURSOR FOR
        SELECT ID FROM information_schema.PROCESSLIST
            WHERE USER LIKE 'zp\_%' AND COMMAND = 'Query' AND TIME_MS >= 5000;
    DECLARE CONTINUE HANDLER FOR NOT FOUND SET done = 1;
    -- A statement that ended meanwhile is no fault.
    DECLARE CONTINUE HANDLER FOR SQLEXCEPTION BEGIN END;
    OPEN long_running;
    each_one: LOOP
        FETCH long_running INTO v_id;
        IF done THEN
            LEAVE each_one;
        END IF;
        EXECUTE IMMEDIATE CONCAT('KILL QUERY ', v_id);
    END LOOP;
    CLOSE long_running;
END$$

-- Needs the server's event scheduler (event_scheduler=ON: the set-up and the private server
-- turn it on).
CREATE OR REPLACE EVENT zun_akun_batas_tiap_detik ON SCHEDULE EVERY 1 SECOND
    DO CALL zun_akun_batas()$$

-- Lets every account the server blocked after too many wrong passwords (max_password_errors)
-- log in again.
CREATE OR REPLACE PROCEDURE zun_akun_buka()
MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
    FLUSH PRIVILEGES;
END$$
DELIMITER ;
